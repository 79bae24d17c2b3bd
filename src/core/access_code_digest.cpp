/*
 * Turns an access code into a digest string and checks a code against a stored one. Both hash()
 * and verify() need libsodium initialised first, and answer with an empty string or false when
 * that fails. verify() lets isLegacy() choose between comparing SHA-256 digits and asking
 * libsodium.
 */
#include "core/access_code_digest.h"

#include <QCryptographicHash>

#include <algorithm>

#include <sodium.h>

namespace {

bool ensureSodium()
{
    // sodium_init() is thread-safe and idempotent; it returns 1 when already initialised.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool isLowerHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
}

} // namespace

namespace AccessCodeDigest {

QString hash(const QString& code)
{
    if (!ensureSodium())
        return {};
    const QByteArray utf8 = code.toUtf8();
    // libsodium ends the string with a NUL inside this buffer, so it can be read back without a
    // length.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return {};
    return QString::fromLatin1(out);
}

bool isLegacy(const QString& stored)
{
    // An Argon2id string starts with "$", which is no hex digit, so the two forms cannot be
    // confused.
    return stored.size() == 64 && std::all_of(stored.cbegin(), stored.cend(), isLowerHex);
}

bool verify(const QString& code, const QString& stored)
{
    if (!ensureSodium())
        return false;
    const QByteArray utf8 = code.toUtf8();
    if (isLegacy(stored)) {
        const QByteArray digest = QCryptographicHash::hash(utf8, QCryptographicHash::Sha256).toHex();
        const QByteArray expected = stored.toLatin1();
        // isLegacy() has established that `stored` has 64 characters, the length of `digest`, so
        // the constant-time comparison stays within both buffers.
        return sodium_memcmp(digest.constData(), expected.constData(), static_cast<size_t>(digest.size())) == 0;
    }
    const QByteArray encoded = stored.toLatin1();
    // crypto_pwhash_STRBYTES counts the final NUL, so a genuine digest is always shorter.
    if (encoded.isEmpty() || encoded.size() >= crypto_pwhash_STRBYTES)
        return false;
    return crypto_pwhash_str_verify(encoded.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size()))
        == 0;
}

} // namespace AccessCodeDigest
