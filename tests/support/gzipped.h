#pragma once

#include <QByteArray>

// `bytes` as one gzip member, as a server sends a compressed reply body.
QByteArray gzipped(const QByteArray& bytes);
