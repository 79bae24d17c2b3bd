#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

class DatabaseConnection;

// Keeps one connection (and its database thread) per database file, keyed by the file's
// absolute, normalised path, and hands the same connection back to every later request.
class DatabaseConnections : public QObject {
    Q_OBJECT

public:
    // `busyTimeoutMs`: how long a connection waits for a file locked by another program.
    explicit DatabaseConnections(int busyTimeoutMs = 2000, QObject* parent = nullptr);
    ~DatabaseConnections() override;

    std::shared_ptr<DatabaseConnection> connectionFor(const QString& path);

    static QString normalisedPath(const QString& path);

private:
    int m_busyTimeoutMs;
    QHash<QString, std::shared_ptr<DatabaseConnection>> m_connections;
};
