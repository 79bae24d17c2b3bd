/*
 * Checks how a received HttpResponse is turned into something usable, with no network involved. A
 * body passes through up to three steps: decoded() undoes the gzip coding within a size limit,
 * text() converts the bytes by their charset, and parseJsonObject() accepts the text only if it is
 * a single JSON object. The tests build responses by hand and feed tables of good and bad bodies
 * to one step at a time. Failures come back as results with French messages that are compared in
 * whole or in part.
 */
#include "services/http_response.h"
#include "services/json_body.h"
#include "support/gzipped.h"

#include <QTest>

namespace {

// Leaves contentEncoding unset, so the body counts as not compressed.
HttpResponse responseWith(const QByteArray& contentType, const QByteArray& body)
{
    HttpResponse response;
    response.statusCode = 200;
    response.contentType = contentType;
    response.body = body;
    return response;
}

// Uses 404 and a content type with a charset so that a test can tell whether decoded() carries
// both over instead of resetting them.
HttpResponse codedAs(const QByteArray& contentEncoding, const QByteArray& body)
{
    HttpResponse response = responseWith("application/json; charset=utf-8", body);
    response.statusCode = 404;
    response.contentEncoding = contentEncoding;
    return response;
}

// A body big enough to span several pieces of the inflater's output.
QByteArray longText()
{
    QByteArray text;
    // The multiplication and remainder scatter the names so that the text does not repeat too
    // regularly: i = 1 gives 7919, and i = 2 gives 15838 - 10007 = 5831. The largest product,
    // 19,999 * 7919, is about 158 million and fits in an int.
    for (int i = 0; i < 20'000; ++i)
        text += "{\"id\":" + QByteArray::number(i) + ",\"name\":\"Projet " + QByteArray::number(i * 7919 % 10'007) + "\"},";
    return text;
}

} // namespace

// The _data methods fill the table for the test of the same name, which runs once per row.
class HttpResponseTest : public QObject {
    Q_OBJECT

private slots:
    void decodesTheBodyByItsCharset_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");

        const QString tache = QStringLiteral("Tâche");
        // JSON defaults to UTF-8 when no charset is given, whatever the case of the media type.
        QTest::newRow("json without charset is UTF-8") << QByteArray("application/json") << tache.toUtf8() << tache;
        QTest::newRow("media type in capitals") << QByteArray("Application/JSON") << tache.toUtf8() << tache;
        QTest::newRow("explicit utf-8") << QByteArray("application/json; charset=utf-8") << tache.toUtf8() << tache;
        QTest::newRow("quoted charset in capitals") << QByteArray("application/json;charset=\"UTF-8\"") << tache.toUtf8() << tache;
        QTest::newRow("charset on another media type") << QByteArray("text/plain; charset=utf-8") << tache.toUtf8() << tache;
        // A charset that is given wins over the JSON default: here "â" is the single byte E2,
        // which would not be valid UTF-8 before "c".
        QTest::newRow("latin1 charset") << QByteArray("application/json; charset=iso-8859-1") << tache.toLatin1() << tache;
        // Without a content type each byte becomes one character, so the UTF-8 bytes C3 A2 of "â"
        // read as "Ã¢". This fallback never fails, as every byte is a Latin-1 character.
        QTest::newRow("no header is latin1") << QByteArray() << tache.toUtf8() << QString::fromLatin1(tache.toUtf8());
        QTest::newRow("other media type is latin1") << QByteArray("text/html") << tache.toUtf8() << QString::fromLatin1(tache.toUtf8());
        // An unknown charset falls back to Latin-1 even for JSON, rather than to UTF-8 or to an
        // error.
        QTest::newRow("unknown charset is latin1") << QByteArray("application/json; charset=x-klingon") << tache.toUtf8()
                                                   << QString::fromLatin1(tache.toUtf8());
        QTest::newRow("ascii") << QByteArray("application/json; charset=us-ascii") << QByteArray("{}") << QStringLiteral("{}");
        // The mark FF FE sets the byte order and is not part of the text. The length is passed
        // explicitly because the data holds NUL bytes, at which the constructor would otherwise
        // stop.
        QTest::newRow("utf-16 with little-endian mark") << QByteArray("application/json; charset=utf-16")
                                                        << QByteArray("\xFF\xFE" "T\0\xE2\0", 6) << QStringLiteral("Tâ");
        QTest::newRow("utf-16be") << QByteArray("application/json; charset=utf-16be") << QByteArray("\0T\0\xE2", 4)
                                  << QStringLiteral("Tâ");
    }

    void decodesTheBodyByItsCharset()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        const Result<QString> decoded = responseWith(contentType, body).text();
        QVERIFY2(decoded.ok(), qPrintable(decoded.ok() ? QString() : decoded.error()));
        QCOMPARE(decoded.value(), text);
    }

    void refusesBytesThatAreNotTextInTheirCharset_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("stray continuation byte") << QByteArray("application/json") << QByteArray("{\"a\":\"\x80\"}");
        // "é" is the single byte E9, which in UTF-8 opens a three-byte sequence, but a quote
        // follows it.
        QTest::newRow("latin1 bytes sent as utf-8") << QByteArray("application/json; charset=utf-8")
                                                    << QStringLiteral("{\"a\":\"é\"}").toLatin1();
        // C0 AF spells "/" in two bytes where one is required.
        QTest::newRow("overlong encoding") << QByteArray("application/json") << QByteArray("\xC0\xAF");
        // These bytes would give U+D800, half of a surrogate pair and not a character by itself.
        QTest::newRow("encoded surrogate") << QByteArray("application/json") << QByteArray("\xED\xA0\x80");
        // E2 82 starts a three-byte character whose last byte is absent.
        QTest::newRow("truncated sequence") << QByteArray("application/json") << QByteArray("\"\xE2\x82");
        QTest::newRow("eight-bit byte as ascii") << QByteArray("application/json; charset=ascii") << QByteArray("\"\xE9\"");
        // UTF-16 takes two bytes per unit, so the third byte is left without its partner.
        QTest::newRow("odd utf-16 length") << QByteArray("application/json; charset=utf-16le") << QByteArray("{\0}", 3);
    }

    void refusesBytesThatAreNotTextInTheirCharset()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        const HttpResponse response = responseWith(contentType, body);
        QVERIFY(!response.text().ok());
        const Result<Json> object = parseJsonObject(response);
        QVERIFY(!object.ok());
        // The error must speak of the text, which shows that parsing stopped at the conversion and
        // did not go on with replacement characters.
        QVERIFY(object.error().contains(QStringLiteral("texte")));
    }

    void inflatesACompressedBody_data()
    {
        QTest::addColumn<QByteArray>("contentEncoding");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<QByteArray>("inflated");

        const QByteArray text = longText();
        const QByteArray tache = QStringLiteral(R"({"message":"Tâche"})").toUtf8();
        QTest::newRow("gzip") << QByteArray("gzip") << gzipped(text) << qint64(32 << 20) << text;
        // The limit is inclusive; the row "one byte over the limit" below covers the other side.
        QTest::newRow("gzip of exactly the limit") << QByteArray("gzip") << gzipped(text) << qint64(text.size()) << text;
        QTest::newRow("x-gzip") << QByteArray("x-gzip") << gzipped(tache) << qint64(1024) << tache;
        // A gzip stream may consist of several members in a row, whose contents are joined;
        // stopping after the first would lose the rest without notice.
        QTest::newRow("two members") << QByteArray("gzip") << gzipped(tache) + gzipped(text) << qint64(32 << 20)
                                     << tache + text;
        QTest::newRow("no coding") << QByteArray() << tache << qint64(1024) << tache;
        QTest::newRow("identity") << QByteArray("identity") << tache << qint64(1024) << tache;
        // An empty body is accepted as empty, although it lacks even a gzip header.
        QTest::newRow("gzip with no body") << QByteArray("gzip") << QByteArray() << qint64(1024) << QByteArray();
    }

    void inflatesACompressedBody()
    {
        QFETCH(QByteArray, contentEncoding);
        QFETCH(QByteArray, body);
        QFETCH(qint64, maxBytes);
        QFETCH(QByteArray, inflated);
        const Result<HttpResponse> decoded = codedAs(contentEncoding, body).decoded(maxBytes);
        QVERIFY2(decoded.ok(), qPrintable(decoded.ok() ? QString() : decoded.error()));
        QCOMPARE(decoded.value().body, inflated);
        // Cleared because the body is now plain; left in place, it would make a second decoded()
        // try to inflate it again.
        QVERIFY(decoded.value().contentEncoding.isEmpty());
        QCOMPARE(decoded.value().statusCode, 404);
        QCOMPARE(decoded.value().contentType, QByteArray("application/json; charset=utf-8"));
    }

    void refusesABadOrTooLargeCompressedBody_data()
    {
        QTest::addColumn<QByteArray>("contentEncoding");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<QString>("message");

        const QByteArray text = longText();
        const QByteArray packed = gzipped(text);
        QByteArray damaged = packed;
        // The XOR flips bits in a byte halfway through, well past the gzip header, so the damage
        // is met while inflating or at the final checksum.
        damaged[packed.size() / 2] = char(damaged[packed.size() / 2] ^ 0x55);
        const QString unreadable = QStringLiteral("réponse illisible: le corps compressé (gzip) est endommagé");
        QTest::newRow("damaged") << QByteArray("gzip") << damaged << qint64(32 << 20) << unreadable;
        // A gzip member ends with eight bytes, a checksum and a length. Cutting six leaves the
        // compressed data whole but the ending incomplete, which must still be refused.
        QTest::newRow("cut short") << QByteArray("gzip") << packed.left(packed.size() - 6) << qint64(32 << 20)
                                   << unreadable;
        // What follows a complete member has to be another member, and "{}" does not start one.
        QTest::newRow("followed by other bytes") << QByteArray("gzip") << packed + "{}" << qint64(32 << 20)
                                                 << unreadable;
        QTest::newRow("not gzip at all") << QByteArray("gzip") << text << qint64(32 << 20) << unreadable;
        // The message gives the limit in bytes here, and in Mio in the next row, where it is a
        // whole number of them.
        QTest::newRow("one byte over the limit") << QByteArray("gzip") << packed << qint64(text.size() - 1)
                                                 << QStringLiteral("réponse du serveur trop volumineuse (plus de %1 octets)")
                                                        .arg(text.size() - 1);
        // 64 MiB of spaces pack into very little, so the limit has to be applied to the inflated
        // size, not to the size received.
        QTest::newRow("a bomb") << QByteArray("gzip") << gzipped(QByteArray(64 << 20, ' ')) << qint64(32 << 20)
                                << QStringLiteral("réponse du serveur trop volumineuse (plus de 32 Mio)");
        QTest::newRow("another coding") << QByteArray("br") << packed << qint64(32 << 20)
                                        << QStringLiteral("réponse illisible: codage « br » non pris en charge");
    }

    void refusesABadOrTooLargeCompressedBody()
    {
        QFETCH(QByteArray, contentEncoding);
        QFETCH(QByteArray, body);
        QFETCH(qint64, maxBytes);
        QFETCH(QString, message);
        const Result<HttpResponse> decoded = codedAs(contentEncoding, body).decoded(maxBytes);
        QVERIFY(!decoded.ok());
        QCOMPARE(decoded.error(), message);
        // The server did answer, so this must not be taken for a lost connection.
        QVERIFY(!decoded.isUnreachable());
    }

    void readsJsonObjectsOnly_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("isObject");

        QTest::newRow("object") << QByteArray("application/json") << QByteArray(R"({"message":"Tâche"})") << true;
        QTest::newRow("object in latin1") << QByteArray("application/json; charset=latin1")
                                          << QStringLiteral(R"({"message":"Tâche"})").toLatin1() << true;
        // Four bytes that read as "{}" in UTF-16: an object without a message.
        QTest::newRow("object in utf-16") << QByteArray("application/json; charset=utf-16le")
                                          << QByteArray("{\0}\0", 4) << true;
        QTest::newRow("empty body") << QByteArray("application/json") << QByteArray() << false;
        QTest::newRow("html page") << QByteArray("text/html") << QByteArray("<html><body>500</body></html>") << false;
        // Valid JSON, like the string in the next row, but not an object.
        QTest::newRow("array") << QByteArray("application/json") << QByteArray("[1,2]") << false;
        QTest::newRow("string") << QByteArray("application/json") << QByteArray("\"ok\"") << false;
        QTest::newRow("cut short") << QByteArray("application/json") << QByteArray("{\"message\":") << false;
        // The whole body must be one value; a complete object at the start is not enough.
        QTest::newRow("trailing garbage") << QByteArray("application/json") << QByteArray("{} {}") << false;
        // A double reaches only about 1.8e308, so the number is refused rather than read as
        // infinity.
        QTest::newRow("number beyond a double") << QByteArray("application/json") << QByteArray(R"({"n":1e999})")
                                                << false;
        // 100,000 arrays inside each other must neither be refused nor exhaust the call stack,
        // when parsed or when destroyed.
        QTest::newRow("deeply nested") << QByteArray("application/json")
                                       << "{\"a\":" + QByteArray(100'000, '[') + QByteArray(100'000, ']') + "}" << true;
    }

    void readsJsonObjectsOnly()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(bool, isObject);
        const Result<Json> object = parseJsonObject(responseWith(contentType, body));
        QCOMPARE(object.ok(), isObject);
        // Some accepted rows hold an object without this key, so the text is compared only where
        // it is present.
        if (isObject && object.value().contains("message"))
            QCOMPARE(optionalText(object.value(), "message"), QStringLiteral("Tâche"));
        if (!isObject) {
            // Shown in a toast after "Erreur de connexion: ": one line, the parser's own
            // prefixes left out.
            QVERIFY(object.error().startsWith(QStringLiteral("réponse illisible")));
            QVERIFY(!object.error().contains(u'\n'));
            QVERIFY2(!object.error().contains(QStringLiteral("json.exception")), qPrintable(object.error()));
        }
    }
};

QTEST_GUILESS_MAIN(HttpResponseTest)
#include "http_response_test.moc"
