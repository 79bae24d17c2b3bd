#include "support/plenora_server_process.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

PlenoraServerProcess::PlenoraServerProcess(QString database)
    : m_binary(qEnvironmentVariable("PLENORA_SERVER_BINARY")), m_database(std::move(database))
{
}

PlenoraServerProcess::~PlenoraServerProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool PlenoraServerProcess::start(int timeoutMs)
{
    if (!available()) {
        m_error = QStringLiteral("PLENORA_SERVER_BINARY is not set");
        return false;
    }
    if (!m_folder.isValid()) {
        m_error = QStringLiteral("no temporary folder for the database");
        return false;
    }
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    QStringList arguments{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")};
    if (m_database.isEmpty()) {
        arguments << QStringLiteral("--db") << m_folder.filePath(QStringLiteral("plenora-server.db"));
    } else {
        // The server's own variable keeps the address, and any password in it, out of the
        // process list.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PLENORA_DB_URL"), m_database);
        m_process.setProcessEnvironment(environment);
    }
    m_process.start(m_binary, arguments);
    if (!m_process.waitForStarted(timeoutMs)) {
        m_error = QStringLiteral("cannot start %1: %2").arg(m_binary, m_process.errorString());
        return false;
    }
    static const QRegularExpression listening(QStringLiteral("^plenora-server listening on (http://\\S+)$"));
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        while (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            const QRegularExpressionMatch match = listening.match(line);
            if (match.hasMatch()) {
                m_baseUrl = QUrl(match.captured(1));
                return true;
            }
        }
        if (m_process.state() == QProcess::NotRunning) {
            m_error = QStringLiteral("plenora-server stopped: %1").arg(QString::fromUtf8(m_process.readAllStandardError()));
            return false;
        }
        m_process.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    }
    m_error = QStringLiteral("plenora-server did not say where it listens");
    return false;
}
