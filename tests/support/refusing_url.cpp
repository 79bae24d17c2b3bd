#include "support/refusing_url.h"

QUrl refusingUrl()
{
    // Port 1 is outside the ephemeral range: a free port picked and closed here could be
    // taken at once by a server of another test running in parallel, which would then answer.
    return QUrl(QStringLiteral("http://127.0.0.1:1"));
}
