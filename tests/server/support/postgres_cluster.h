#pragma once

#include <QString>
#include <QTemporaryDir>

#include <string>
#include <sys/types.h>

// A PostgreSQL server of the tests' own: initdb in a temporary folder, pg_ctl on a free
// loopback port (as the unprivileged user "nobody" when the tests run as root, which
// PostgreSQL refuses), trust authentication on loopback only, and by default no durability,
// which a throwaway cluster does not need. Stopped and removed with the object.
class PostgresCluster {
public:
    // Whether a commit waits for the disk: not by default; fully as a deployment that must
    // not lose an acknowledged write has it, for benchmarks whose figures include commits.
    enum class Durability { None, Full };

    // The folder holding initdb and pg_ctl; empty when PostgreSQL is not installed.
    static QString binaryFolder();

    // Throws std::runtime_error when the cluster cannot be made or started.
    explicit PostgresCluster(Durability durability = Durability::None);
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // A new empty database, as the URI that reaches it.
    std::string createDatabase();
    std::string uri(const std::string& database) const;

    // The server goes away (its connections are closed) and comes back on the same port,
    // with its data.
    void stop();
    void start();

private:
    void runTool(const QString& tool, const QStringList& arguments);

    QTemporaryDir m_folder;
    QString m_dataFolder;
    Durability m_durability;
    int m_port = 0;
    bool m_dropPrivileges = false;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
    int m_databases = 0;
    bool m_running = false;
};
