#pragma once

#include <QMetaType>
#include <QString>

// A group of the navigation rail: its caption's translation key and French fallback.
struct ShellPageGroup {
    Q_GADGET
    Q_PROPERTY(QString captionKey MEMBER captionKey)
    Q_PROPERTY(QString captionFallback MEMBER captionFallback)

public:
    QString captionKey;
    QString captionFallback;

    friend bool operator==(const ShellPageGroup&, const ShellPageGroup&) = default;
};
