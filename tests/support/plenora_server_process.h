#pragma once

// Runs the real plenora-server for contract tests: the binary named by the environment
// variable PLENORA_SERVER_BINARY (set by CTest when the server is built), listening on an
// ephemeral loopback port with a fresh database in a temporary folder, or over a PostgreSQL
// database that several instances share. Stopped on destruction.
//
//     PlenoraServerProcess server;
//     if (!server.available()) QSKIP("plenora-server is not built");
//     QVERIFY2(server.start(), qPrintable(server.error()));
//     AuthApiService auth(&exchange, server.baseUrl());

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

class PlenoraServerProcess {
public:
    // Over a fresh SQLite file of its own; given `database` (a PostgreSQL URI), over that
    // database instead.
    explicit PlenoraServerProcess(QString database = {});
    ~PlenoraServerProcess();
    PlenoraServerProcess(const PlenoraServerProcess&) = delete;
    PlenoraServerProcess& operator=(const PlenoraServerProcess&) = delete;

    bool available() const { return !m_binary.isEmpty(); }
    // Starts the server and waits for the line that gives its address.
    bool start(int timeoutMs = 10000);
    QUrl baseUrl() const { return m_baseUrl; }
    QString error() const { return m_error; }

private:
    QString m_binary;
    QString m_database;
    QTemporaryDir m_folder;
    QProcess m_process;
    QUrl m_baseUrl;
    QString m_error;
};
