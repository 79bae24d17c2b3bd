#pragma once

#include "core/result.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class AccessCodeNotifier;
namespace PrefsSettings {
class AppSettingsNotifier;
}

// The account page: who is signed in, and the form that changes the local access code.
// Messages of the checks are fixed French texts.
class ProfileViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString userName READ userName NOTIFY identityChanged)
    Q_PROPERTY(QString email READ email NOTIFY identityChanged)
    Q_PROPERTY(QString avatarLetter READ avatarLetter NOTIFY identityChanged)
    Q_PROPERTY(bool formOpen READ formOpen NOTIFY formChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY formChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY formChanged)
    Q_PROPERTY(QString successMessage READ successMessage NOTIFY formChanged)
    Q_PROPERTY(QString currentCode READ currentCode WRITE setCurrentCode NOTIFY fieldsChanged)
    Q_PROPERTY(QString newCode READ newCode WRITE setNewCode NOTIFY fieldsChanged)
    Q_PROPERTY(QString confirmCode READ confirmCode WRITE setConfirmCode NOTIFY fieldsChanged)

public:
    using ChangeCodeDone = std::function<void(Result<bool>)>;
    // Replaces the stored code digest; completes later with whether it was changed. The
    // completion is dropped when `context` is gone by then.
    using ChangeCode = std::function<void(const QString& current, const QString& next, QObject* context,
                                          ChangeCodeDone done)>;

    struct Services {
        // The stored user shown on the page.
        AccessCodeNotifier* session = nullptr;
        // The display name of the settings, which takes the place of the user name.
        PrefsSettings::AppSettingsNotifier* settings = nullptr;
        // The code change; the application's goes through the session (changeCodeOf).
        ChangeCode changeCode;
    };

    static constexpr int kMinimumCodeLength = 4;

    // The code change of the session state holder.
    static ChangeCode changeCodeOf(AccessCodeNotifier* session);

    explicit ProfileViewModel(QObject* parent = nullptr);
    explicit ProfileViewModel(Services services, QObject* parent = nullptr);

    void setServices(Services services);
    // Identity inputs: the display name of the settings, and the session's stored user.
    void setDisplayUsername(const QString& name);
    void setSessionUser(const QString& username, const QString& email);

    QString userName() const;
    QString email() const;
    QString avatarLetter() const;
    bool formOpen() const { return m_formOpen; }
    bool busy() const { return m_busy; }
    QString errorMessage() const { return m_errorMessage; }
    QString successMessage() const { return m_successMessage; }
    QString currentCode() const { return m_currentCode; }
    QString newCode() const { return m_newCode; }
    QString confirmCode() const { return m_confirmCode; }
    void setCurrentCode(const QString& code);
    void setNewCode(const QString& code);
    void setConfirmCode(const QString& code);

    Q_INVOKABLE void openForm();
    // Closes the form, drops the error and empties the fields; a success message stays.
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void save();

    // Takes its services from the engine that creates it, before any binding reads it.
    void classBegin() override;
    void componentComplete() override {}

signals:
    void identityChanged();
    void formChanged();
    void fieldsChanged();

private:
    void clearFields();
    void finishSave(const Result<bool>& changed);

    Services m_services;
    QString m_displayUsername;
    QString m_sessionUsername;
    QString m_sessionEmail;
    bool m_formOpen = false;
    bool m_busy = false;
    QString m_errorMessage;
    QString m_successMessage;
    QString m_currentCode;
    QString m_newCode;
    QString m_confirmCode;
};
