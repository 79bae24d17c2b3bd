#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The address of the REST server when nothing else names one: plain HTTP on loopback.
QUrl defaultServerUrl();

// `text` as a server address: an absolute http:// or https:// address with a host and no
// query or fragment; surrounding white space and trailing "/" are dropped. Anything else
// is no address.
std::optional<QUrl> parseServerUrl(const QString& text);
