#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <utility>

// The address of an endpoint of the REST server: the configured base address, then "/api",
// then the endpoint's path, then the query items percent-encoded in the order given.
QUrl serverApiUrl(const QUrl& serverBaseUrl, const QString& path,
                  const QList<std::pair<QString, QString>>& queryItems = {});
