/*
 * Turns a received body into something callers can read, in two separate steps: decoded() undoes
 * the gzip coding, then text() or utf8() interprets the bytes by the charset of the Content-Type.
 * Neither text() nor utf8() looks at contentEncoding, so a body kept compressed has to go through
 * decoded() first, or its gzip bytes are read as text. Both choose the encoding through
 * encodingOf() and share the validity checks, so they accept and refuse the same bodies. Failures
 * come back as an Error with a French message, and the response itself is not changed.
 */
#include "services/http_response.h"

#include <QList>
#include <QStringDecoder>

#include <zlib.h>

#include <algorithm>
#include <array>

namespace {

enum class BodyEncoding { Utf8, Latin1, Ascii, Utf16, Utf16LE, Utf16BE };

// A lone quote stays as it is: the size test keeps one character from counting as both the opening
// and the closing quote. Spaces inside the quotes are kept.
QByteArray unquoted(QByteArray value)
{
    value = value.trimmed();
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
        value = value.mid(1, value.size() - 2);
    return value;
}

std::optional<BodyEncoding> encodingNamed(const QByteArray& charset)
{
    const QByteArray name = charset.toLower();
    if (name == "utf-8" || name == "utf8")
        return BodyEncoding::Utf8;
    static const QByteArray latin1Names[] = {"iso-8859-1", "iso_8859-1", "iso8859-1", "latin1", "latin-1", "l1",
                                             "iso-ir-100", "cp819", "ibm819", "csisolatin1", "iso_8859-1:1987"};
    if (std::find(std::begin(latin1Names), std::end(latin1Names), name) != std::end(latin1Names))
        return BodyEncoding::Latin1;
    static const QByteArray asciiNames[] = {"us-ascii", "ascii", "us", "iso646-us", "ansi_x3.4-1968",
                                            "iso-ir-6", "cp367", "ibm367", "csascii"};
    if (std::find(std::begin(asciiNames), std::end(asciiNames), name) != std::end(asciiNames))
        return BodyEncoding::Ascii;
    if (name == "utf-16")
        return BodyEncoding::Utf16;
    if (name == "utf-16le")
        return BodyEncoding::Utf16LE;
    if (name == "utf-16be")
        return BodyEncoding::Utf16BE;
    return std::nullopt;
}

BodyEncoding encodingOf(const QByteArray& contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    const QByteArray mediaType = parts.value(0).trimmed().toLower();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts[i].trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        // The first charset parameter decides, even for JSON: `application/json; charset=foo` is
        // read as ISO-8859-1, not UTF-8, because the default below is reached only when no charset
        // is given.
        return encodingNamed(unquoted(parameter.mid(equals + 1))).value_or(BodyEncoding::Latin1);
    }
    return mediaType == "application/json" ? BodyEncoding::Utf8 : BodyEncoding::Latin1;
}

QString invalidTextMessage(const char* encodingName)
{
    return QStringLiteral("réponse illisible: le corps n'est pas un texte %1 valide").arg(QLatin1String(encodingName));
}

Result<QString> decodeUtf16(const QByteArray& body, BodyEncoding encoding)
{
    // A view, so that skipping the mark copies nothing: FF FE 41 00 becomes 41 00, read as
    // little-endian "A".
    QByteArrayView bytes(body);
    QStringConverter::Encoding byteOrder = QStringConverter::Utf16BE;
    if (encoding == BodyEncoding::Utf16LE) {
        byteOrder = QStringConverter::Utf16LE;
    } else if (encoding == BodyEncoding::Utf16) {
        // Without a byte-order mark UTF-16 is big-endian.
        if (bytes.startsWith("\xFF\xFE")) {
            byteOrder = QStringConverter::Utf16LE;
            bytes = bytes.sliced(2);
        } else if (bytes.startsWith("\xFE\xFF")) {
            bytes = bytes.sliced(2);
        }
    }
    QStringDecoder decoder(byteOrder, QStringConverter::Flag::Stateless);
    // The conversion happens when the result of decode() is turned into a QString, so hasError()
    // can be asked only after this line.
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || bytes.size() % 2 != 0)
        return Error{invalidTextMessage("UTF-16")};
    return text;
}

bool isAscii(const QByteArray& bytes)
{
    // `char` may be signed: without the cast, byte 0xE9 would compare as -23 and pass for ASCII.
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Checks bytes that are used as they are (UTF-8, and ASCII as its subset).
std::optional<QString> invalidPlainText(BodyEncoding encoding, const QByteArray& body)
{
    if (encoding == BodyEncoding::Utf8 && !QByteArrayView(body).isValidUtf8())
        return invalidTextMessage("UTF-8");
    if (encoding == BodyEncoding::Ascii && !isAscii(body))
        return invalidTextMessage("US-ASCII");
    // ISO-8859-1 gives every byte a character, so there is nothing to refuse; UTF-16 is checked in
    // decodeUtf16() while it is decoded.
    return std::nullopt;
}

const QString kDamagedGzip = QStringLiteral("réponse illisible: le corps compressé (gzip) est endommagé");

// The size the last gzip member announces in its trailer (modulo 4 GiB), to size the output
// once rather than growing it by copies; 0 when there is no trailer.
qint64 announcedInflatedSize(QByteArrayView gzip)
{
    // A gzip member takes at least 18 bytes: a 10-byte header and an 8-byte trailer.
    if (gzip.size() < 18)
        return 0;
    // The last four bytes hold the size, lowest byte first: 00 10 00 00 is 4096.
    const auto* trailer = reinterpret_cast<const unsigned char*>(gzip.data() + gzip.size() - 4);
    return qint64(trailer[0]) | qint64(trailer[1]) << 8 | qint64(trailer[2]) << 16 | qint64(trailer[3]) << 24;
}

// Inflates one or more gzip members that must make up the whole of `gzip`, a piece at a time,
// giving up as soon as more than `maxBytes` come out.
Result<QByteArray> gunzip(QByteArrayView gzip, qint64 maxBytes)
{
    z_stream stream{};
    // 16 + the largest window: the gzip wrapper, checked with its CRC and length.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return Error{kDamagedGzip};
    QByteArray inflated;
    // The announced size is only a hint taken from the body. The cap keeps a wrong trailer from
    // reserving up to 4 GiB, and append() still grows the buffer when the hint is too small.
    inflated.reserve(std::min(announcedInflatedSize(gzip), maxBytes));
    std::array<char, 64 * 1024> piece;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzip.data()));
    stream.avail_in = static_cast<uInt>(gzip.size());
    int status = Z_OK;
    std::optional<Error> failure;
    while (!failure) {
        stream.next_out = reinterpret_cast<Bytef*>(piece.data());
        stream.avail_out = static_cast<uInt>(piece.size());
        // A full piece with no input left is not yet an error, as zlib may still hold output: the
        // next pass delivers it, or returns a status other than Z_OK if the body was cut short.
        status = inflate(&stream, Z_NO_FLUSH);
        const qsizetype produced = qsizetype(piece.size()) - stream.avail_out;
        // Tested before appending, so `inflated` never exceeds the limit and at most one 64 KiB
        // piece is inflated for nothing. Exactly `maxBytes` is accepted.
        if (inflated.size() + produced > maxBytes) {
            failure = Error{HttpResponse::tooLargeMessage(maxBytes)};
            break;
        }
        inflated.append(piece.data(), produced);
        if (status == Z_STREAM_END) {
            if (stream.avail_in == 0)
                break;
            // Another member follows (a body compressed in parts is their concatenation).
            if (inflateReset(&stream) != Z_OK)
                failure = Error{kDamagedGzip};
            // Skips the check below, where Z_STREAM_END would count as damage. inflateReset()
            // keeps the input position, so the next pass starts at the first byte after the
            // finished member; bytes there that are no gzip header make inflate() fail.
            continue;
        }
        // Input used up before the end of a member, or bytes that are no deflate stream.
        if (status != Z_OK || (stream.avail_in == 0 && stream.avail_out != 0))
            failure = Error{kDamagedGzip};
    }
    // Failures inside the loop set `failure` instead of returning, so that zlib's state is
    // released here on every way out.
    inflateEnd(&stream);
    if (failure)
        return *failure;
    return inflated;
}

} // namespace

QString HttpResponse::tooLargeMessage(qint64 maxBytes)
{
    // Whole mebibytes are shown as such, other limits in bytes: 33554432 gives "32 Mio", 1000
    // gives "1000 octets".
    if (maxBytes % (1024 * 1024) == 0)
        return QStringLiteral("réponse du serveur trop volumineuse (plus de %1 Mio)").arg(maxBytes / (1024 * 1024));
    return QStringLiteral("réponse du serveur trop volumineuse (plus de %1 octets)").arg(maxBytes);
}

Result<HttpResponse> HttpResponse::decoded(qint64 maxBytes) const
{
    const bool gzip = contentEncoding == "gzip" || contentEncoding == "x-gzip";
    if (!gzip && !contentEncoding.isEmpty() && contentEncoding != "identity")
        return Error{QStringLiteral("réponse illisible: codage « %1 » non pris en charge")
                         .arg(QString::fromLatin1(contentEncoding))};
    // contentEncoding is left empty in the copy, so calling decoded() on the result returns it
    // unchanged rather than inflating plain bytes.
    HttpResponse response;
    response.statusCode = statusCode;
    response.contentType = contentType;
    // A reply with no body at all (204) has nothing to inflate.
    if (!gzip || body.isEmpty()) {
        // `maxBytes` is not tested on this path: it bounds what gunzip() produces.
        response.body = body;
        return response;
    }
    Result<QByteArray> inflated = gunzip(body, maxBytes);
    if (!inflated)
        return Error{inflated.error()};
    response.body = std::move(inflated).value();
    return response;
}

Result<QString> HttpResponse::text() const
{
    const BodyEncoding encoding = encodingOf(contentType);
    if (const std::optional<QString> invalid = invalidPlainText(encoding, body))
        return Error{*invalid};
    switch (encoding) {
    case BodyEncoding::Utf8:
        return QString::fromUtf8(body);
    case BodyEncoding::Ascii:
    case BodyEncoding::Latin1:
        return QString::fromLatin1(body);
    case BodyEncoding::Utf16:
    case BodyEncoding::Utf16LE:
    case BodyEncoding::Utf16BE:
        break;
    }
    return decodeUtf16(body, encoding);
}

Result<QByteArray> HttpResponse::utf8() const
{
    // UTF-8 and ASCII bodies are used as they are: no detour through UTF-16.
    const BodyEncoding encoding = encodingOf(contentType);
    if (encoding == BodyEncoding::Utf8 || encoding == BodyEncoding::Ascii) {
        if (const std::optional<QString> invalid = invalidPlainText(encoding, body))
            return Error{*invalid};
        return body;
    }
    const Result<QString> decoded = text();
    if (!decoded)
        return Error{decoded.error()};
    return decoded.value().toUtf8();
}
