#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>

// The plenora-server program (PLENORA_SERVER_BINARY) running on an ephemeral loopback port
// over a fresh SQLite file, for what only the real process shows: its memory, its file
// descriptors, its signals.
class ServerProcess {
public:
    explicit ServerProcess(const QStringList& extraArguments = {});
    ~ServerProcess();

    // 0 when the server did not start.
    int port() const { return m_port; }
    qint64 pid() const { return m_process.processId(); }
    // The most memory the process has held in RAM since it started or since resetPeak(), and
    // what it holds now.
    double peakMebibytes() const;
    // Start-up (the password hasher's first hash) takes more than a request may: measure from here.
    void resetPeak();
    double residentMebibytes() const;
    // Sends SIGTERM; whether it then exits with code 0 within the timeout.
    bool terminate(std::chrono::milliseconds timeout);

private:
    double statusMebibytes(const char* field) const;

    QTemporaryDir m_folder;
    QProcess m_process;
    int m_port = 0;
};
