#pragma once

#include <QMetaType>
#include <QString>

// What is wrong with each field of the login page, shown under the field; empty where
// nothing is. The page reads them by the field's name (`fieldErrors["email"]`).
struct LoginFieldErrors {
    Q_GADGET
    Q_PROPERTY(QString email MEMBER email)
    Q_PROPERTY(QString username MEMBER username)
    Q_PROPERTY(QString password MEMBER password)
    Q_PROPERTY(QString confirmation MEMBER confirmation)

public:
    QString email;
    QString username;
    QString password;
    QString confirmation;

    // One field of the four, for the checks that name the field at fault.
    using Field = QString LoginFieldErrors::*;

    friend bool operator==(const LoginFieldErrors&, const LoginFieldErrors&) = default;
};
