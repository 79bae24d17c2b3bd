#pragma once

#include "app/platform_adapters.h"

#include <QObject>

class QQmlEngine;
class AuthApiService;
class HttpExchange;
class ProjectApiService;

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

    // --- Server clients: one shared exchange, created on first use, for the server base URL.
    HttpExchange* httpExchange();
    AuthApiService* authApiService();
    // The single project client; pages set its token before their first call.
    ProjectApiService* projectApiService();

private:
    PlatformAdapters m_adapters;

    // --- Server clients
    HttpExchange* m_httpExchange = nullptr;
    AuthApiService* m_authApiService = nullptr;
    ProjectApiService* m_projectApiService = nullptr;
};
