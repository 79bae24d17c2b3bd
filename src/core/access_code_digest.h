#pragma once

#include <QString>

// Digests of the local access code. New digests are Argon2id strings (salted and
// self-describing); digests written by earlier versions are 64 lower-case hex digits of the
// plain SHA-256 of the code's UTF-8 bytes and are still accepted so that they can be upgraded.
// Hashing and verifying take tens of milliseconds: call them off the UI thread.
namespace AccessCodeDigest {

// An Argon2id digest of `code` with interactive limits; empty when hashing failed
// (out of memory).
QString hash(const QString& code);

// Whether `code` matches `stored`, in either form. Anything else never matches.
bool verify(const QString& code, const QString& stored);

// Whether `stored` is in the older unsalted form and should be rewritten.
bool isLegacy(const QString& stored);

} // namespace AccessCodeDigest
