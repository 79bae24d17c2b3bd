#pragma once

#include <QUrl>

// An address on loopback where nothing listens: every connection to it is refused, as to a
// server that is down.
QUrl refusingUrl();
