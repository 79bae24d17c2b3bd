/*
 * Supplies a default server address, and checks and normalises one given as text.
 */
#include "services/server_url.h"

QUrl defaultServerUrl()
{
    return QUrl(QStringLiteral("http://127.0.0.1:8080"));
}

std::optional<QUrl> parseServerUrl(const QString& text)
{
    QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty() || url.hasQuery()
        || url.hasFragment())
        return std::nullopt;
    QString path = url.path();
    // Goes down to an empty path if need be: "/" becomes "" and "/app//" becomes "/app".
    while (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path);
    return url;
}
