#pragma once

#include "app/platform_adapters.h"

#include <QObject>

#include <memory>

class QQmlEngine;
// Session and navigation
class AccessCodeNotifier;
class Navigator;
class ToastService;

// The application-wide registry: owns every provider and state holder, creates each on
// first use and keeps it for the life of the process.
class AppContext : public QObject {
    Q_OBJECT

public:
    explicit AppContext(PlatformAdapters adapters, QObject* parent = nullptr);
    ~AppContext() override;

    const PlatformAdapters& adapters() const { return m_adapters; }
    PreferenceStore& preferences() const { return *m_adapters.preferences; }
    CredentialStore& credentials() const { return *m_adapters.credentials; }
    const Clock& clock() const { return *m_adapters.clock; }

    // Binds this registry to a QML engine; the QML singletons of the Plenora module find it there.
    void attachTo(QQmlEngine* engine);
    static AppContext* of(const QQmlEngine* engine);

    // Session and navigation
    AccessCodeNotifier* accessCodeProvider();
    // The root page stack; its first page is the splash screen.
    Navigator* navigator();
    ToastService* toastService();

private:
    PlatformAdapters m_adapters;

    // Session and navigation
    std::unique_ptr<AccessCodeNotifier> m_accessCode;
    std::unique_ptr<Navigator> m_navigator;
    std::unique_ptr<ToastService> m_toasts;
};
