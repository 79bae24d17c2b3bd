/*
 * Builds and runs a throwaway PostgreSQL server by calling its own command-line tools, each
 * through runTool, which waits for the tool and turns a failure into an exception. The constructor
 * prepares the folder, runs initdb, picks a port and starts the server, in that order. The data
 * folder, the port and the durability then stay fixed, so stop() and start() can alternate while
 * the URIs already handed out remain valid. Databases are made over an ordinary connection to the
 * running server.
 */
#include "postgres_cluster.h"

#include "pg_connection.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace {

const char* const superuser = "plenora";

// A loopback port nobody listens on now.
int freePort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(probe);
    // A failed socket call ends here as well: bind then fails on the bad descriptor and the port
    // stays 0.
    if (port == 0)
        throw std::runtime_error("no free loopback port");
    return port;
}

} // namespace

QString PostgresCluster::binaryFolder()
{
    // Debian keeps each major version's server programs apart; the newest wins.
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    auto entries = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // The order by name would put "9" after "16", so the names are compared as numbers. One that
    // is not a number counts as 0 and is tried last, since the search runs from the back.
    std::sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    for (auto version = entries.crbegin(); version != entries.crend(); ++version) {
        const QString bin = versions.filePath(*version + QStringLiteral("/bin"));
        if (QFileInfo(bin + QStringLiteral("/initdb")).isExecutable() && QFileInfo(bin + QStringLiteral("/pg_ctl")).isExecutable())
            return bin;
    }
    return {};
}

PostgresCluster::PostgresCluster(Durability durability) : m_durability(durability)
{
    if (!m_folder.isValid())
        throw std::runtime_error("no temporary folder");
    m_dataFolder = m_folder.filePath(QStringLiteral("data"));
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody)
            throw std::runtime_error("running as root without a user \"nobody\" to run PostgreSQL as");
        m_dropPrivileges = true;
        m_uid = nobody->pw_uid;
        m_gid = nobody->pw_gid;
        // The temporary folder belongs to root and is closed to others, so initdb, running as
        // "nobody", could not create the data folder in it without this.
        if (::chown(m_folder.path().toLocal8Bit().constData(), m_uid, m_gid) != 0)
            throw std::runtime_error("cannot hand the cluster's folder to \"nobody\"");
    }
    runTool(QStringLiteral("initdb"), {QStringLiteral("-D"), m_dataFolder, QStringLiteral("-U"), QString::fromLatin1(superuser),
                                       QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                                       QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-sync")});
    // Chosen once rather than in start(), so a restarted server comes back where its clients
    // expect it.
    m_port = freePort();
    start();
}

PostgresCluster::~PostgresCluster()
{
    try {
        stop();
    } catch (const std::exception&) {
        // The folder goes anyway; a server left behind dies with its files.
    }
}

void PostgresCluster::start()
{
    const QString durability = m_durability == Durability::Full
                                   ? QStringLiteral("-c fsync=on -c synchronous_commit=on -c full_page_writes=on")
                                   : QStringLiteral("-c fsync=off -c synchronous_commit=off -c full_page_writes=off");
    const QString settings = QStringLiteral("-c listen_addresses=127.0.0.1 -c port=%1 -c unix_socket_directories='' %2 "
                                            "-c max_connections=200")
                                 .arg(m_port)
                                 .arg(durability);
    // The server outlives pg_ctl, so its output goes to a log file instead of the pipe runTool
    // reads. With -w the call returns once the server is ready, and only then is it marked as
    // running.
    runTool(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), m_dataFolder, QStringLiteral("-l"),
                                       m_folder.filePath(QStringLiteral("server.log")), QStringLiteral("-o"), settings,
                                       QStringLiteral("-w"), QStringLiteral("start")});
    m_running = true;
}

void PostgresCluster::stop()
{
    if (!m_running)
        return;
    // Cleared before the tool runs, so the destructor does not try again after a stop that threw.
    // The fast mode disconnects clients instead of waiting for them to leave.
    m_running = false;
    runTool(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), m_dataFolder, QStringLiteral("-m"), QStringLiteral("fast"),
                                       QStringLiteral("-w"), QStringLiteral("stop")});
}

std::string PostgresCluster::uri(const std::string& database) const
{
    return "postgresql://" + std::string(superuser) + "@127.0.0.1:" + std::to_string(m_port) + "/" + database;
}

std::string PostgresCluster::createDatabase()
{
    const std::string name = "test_" + std::to_string(++m_databases);
    // CREATE DATABASE needs a connection to an existing database, and initdb always makes
    // "postgres". The counter gives test_1, test_2 and so on, names that need no quoting.
    plenora::server::PgConnection(uri("postgres")).execute("CREATE DATABASE " + name);
    return uri(name);
}

void PostgresCluster::runTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.setProgram(binaryFolder() + QLatin1Char('/') + tool);
    process.setArguments(arguments);
    // "nobody" may have no access to the folder the tests were started in, but it owns this one.
    process.setWorkingDirectory(m_folder.path());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (m_dropPrivileges) {
        const uid_t uid = m_uid;
        const gid_t gid = m_gid;
        // Runs in the child between fork and exec, so the tests themselves keep their rights. The
        // user is changed last, because after setuid the child could no longer change its groups.
        // _exit skips the parent's exit handlers, and its code 126 makes the check below throw.
        process.setChildProcessModifier([uid, gid] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                ::_exit(126);
        });
    }
    process.start();
    // A tool that never started, for instance because binaryFolder() was empty, also fails here,
    // as waitForFinished then returns false.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error(tool.toStdString() + " failed: " + process.readAll().toStdString());
}
