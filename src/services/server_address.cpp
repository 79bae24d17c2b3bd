/*
 * Builds endpoint addresses: a base path "/app/" with "/projects" gives "/app/api/projects", and a
 * query or fragment of the base is dropped.
 */
#include "services/server_address.h"

QUrl serverApiUrl(const QUrl& serverBaseUrl, const QString& path, const QList<std::pair<QString, QString>>& queryItems)
{
    QUrl url = serverBaseUrl.adjusted(QUrl::StripTrailingSlash | QUrl::RemoveQuery | QUrl::RemoveFragment);
    url.setPath(url.path() + QStringLiteral("/api") + path);
    if (!queryItems.isEmpty()) {
        QStringList pairs;
        // Encoding key and value separately keeps "&" or "=" inside a value from splitting the
        // pair.
        for (const auto& [key, value] : queryItems)
            pairs << QString::fromLatin1(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value));
        url.setQuery(pairs.join(QLatin1Char('&')), QUrl::StrictMode);
    }
    return url;
}
