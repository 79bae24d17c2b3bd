/*
 * Starts the server binary, learns its port from the first line it prints, and reads its memory
 * figures from Linux's /proc. The destructor kills a process that is still running, so a test may
 * end it with terminate() or just leave it.
 */
#include "server_process.h"

#include <QFile>
#include <QRegularExpression>

ServerProcess::ServerProcess(const QStringList& extraArguments)
{
    QStringList arguments{"--listen", "127.0.0.1:0", "--db", m_folder.filePath("server.db")};
    arguments += extraArguments;
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(qEnvironmentVariable("PLENORA_SERVER_BINARY"), arguments);
    if (!m_process.waitForStarted(5000))
        return;
    QByteArray output;
    // The ten seconds apply to each wait, not to the whole; the loop also ends when the process
    // exits without printing a line.
    while (!output.contains('\n') && m_process.waitForReadyRead(10000))
        output += m_process.readAllStandardOutput();
    // The newline is part of the pattern, so a port number that has arrived only in part is not
    // taken for the whole.
    const auto match = QRegularExpression(R"(listening on http://127\.0\.0\.1:(\d+)\n)").match(QString::fromUtf8(output));
    m_port = match.hasMatch() ? match.captured(1).toInt() : 0;
}

ServerProcess::~ServerProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        // Waits so that the process is gone before its folder is removed.
        m_process.waitForFinished(5000);
    }
}

double ServerProcess::statusMebibytes(const char* field) const
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid()));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const auto match = QRegularExpression(QStringLiteral("%1:\\s+(\\d+) kB").arg(QLatin1String(field)))
                           .match(QString::fromLatin1(status.readAll()));
    // A line "VmRSS: 51200 kB" gives 50; -1 stands for a figure that could not be read.
    return match.hasMatch() ? match.captured(1).toDouble() / 1024 : -1;
}

double ServerProcess::peakMebibytes() const
{
    return statusMebibytes("VmHWM");
}

void ServerProcess::resetPeak()
{
    QFile clear(QStringLiteral("/proc/%1/clear_refs").arg(pid()));
    // Writing 5 makes the kernel lower VmHWM to the current resident size.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double ServerProcess::residentMebibytes() const
{
    return statusMebibytes("VmRSS");
}

bool ServerProcess::terminate(std::chrono::milliseconds timeout)
{
    m_process.terminate();
    return m_process.waitForFinished(static_cast<int>(timeout.count())) && m_process.exitStatus() == QProcess::NormalExit
        && m_process.exitCode() == 0;
}
