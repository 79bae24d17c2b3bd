#include "support/refusing_url.h"

#include <QTcpServer>

QUrl refusingUrl()
{
    QTcpServer listener;
    listener.listen(QHostAddress::LocalHost);
    const QUrl url(QStringLiteral("http://127.0.0.1:%1").arg(listener.serverPort()));
    listener.close();
    return url;
}
