/*
 * Maps each database file to one shared connection, created on the first request and held until
 * the registry is destroyed.
 */
#include "data/database/database_connections.h"

#include "data/database/database_connection.h"

#include <QDir>
#include <QFileInfo>

DatabaseConnections::DatabaseConnections(int busyTimeoutMs, QObject* parent)
    : QObject(parent), m_busyTimeoutMs(busyTimeoutMs)
{
}

DatabaseConnections::~DatabaseConnections() = default;

std::shared_ptr<DatabaseConnection> DatabaseConnections::connectionFor(const QString& path)
{
    const QString key = normalisedPath(path);
    // The subscript inserts a null pointer for a new key, and the reference lets the assignment
    // below fill that entry in place.
    std::shared_ptr<DatabaseConnection>& connection = m_connections[key];
    if (!connection)
        connection = std::make_shared<DatabaseConnection>(key, m_busyTimeoutMs);
    return connection;
}

QString DatabaseConnections::normalisedPath(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}
