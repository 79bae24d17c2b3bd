#include "services/http_response.h"
#include "services/json_body.h"

#include <QTest>

namespace {

HttpResponse responseWith(const QByteArray& contentType, const QByteArray& body)
{
    HttpResponse response;
    response.statusCode = 200;
    response.contentType = contentType;
    response.body = body;
    return response;
}

} // namespace

class HttpResponseTest : public QObject {
    Q_OBJECT

private slots:
    void decodesTheBodyByItsCharset_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");

        const QString tache = QStringLiteral("Tâche");
        QTest::newRow("json without charset is UTF-8") << QByteArray("application/json") << tache.toUtf8() << tache;
        QTest::newRow("media type in capitals") << QByteArray("Application/JSON") << tache.toUtf8() << tache;
        QTest::newRow("explicit utf-8") << QByteArray("application/json; charset=utf-8") << tache.toUtf8() << tache;
        QTest::newRow("quoted charset in capitals") << QByteArray("application/json;charset=\"UTF-8\"") << tache.toUtf8() << tache;
        QTest::newRow("charset on another media type") << QByteArray("text/plain; charset=utf-8") << tache.toUtf8() << tache;
        QTest::newRow("latin1 charset") << QByteArray("application/json; charset=iso-8859-1") << tache.toLatin1() << tache;
        QTest::newRow("no header is latin1") << QByteArray() << tache.toUtf8() << QString::fromLatin1(tache.toUtf8());
        QTest::newRow("other media type is latin1") << QByteArray("text/html") << tache.toUtf8() << QString::fromLatin1(tache.toUtf8());
        QTest::newRow("unknown charset is latin1") << QByteArray("application/json; charset=x-klingon") << tache.toUtf8()
                                                   << QString::fromLatin1(tache.toUtf8());
        QTest::newRow("ascii") << QByteArray("application/json; charset=us-ascii") << QByteArray("{}") << QStringLiteral("{}");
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
        QTest::newRow("latin1 bytes sent as utf-8") << QByteArray("application/json; charset=utf-8")
                                                    << QStringLiteral("{\"a\":\"é\"}").toLatin1();
        QTest::newRow("overlong encoding") << QByteArray("application/json") << QByteArray("\xC0\xAF");
        QTest::newRow("encoded surrogate") << QByteArray("application/json") << QByteArray("\xED\xA0\x80");
        QTest::newRow("truncated sequence") << QByteArray("application/json") << QByteArray("\"\xE2\x82");
        QTest::newRow("eight-bit byte as ascii") << QByteArray("application/json; charset=ascii") << QByteArray("\"\xE9\"");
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
        QVERIFY(object.error().contains(QStringLiteral("texte")));
    }

    void readsJsonObjectsOnly_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("isObject");

        QTest::newRow("object") << QByteArray("application/json") << QByteArray(R"({"message":"Tâche"})") << true;
        QTest::newRow("object in latin1") << QByteArray("application/json; charset=latin1")
                                          << QStringLiteral(R"({"message":"Tâche"})").toLatin1() << true;
        QTest::newRow("object in utf-16") << QByteArray("application/json; charset=utf-16le")
                                          << QByteArray("{\0}\0", 4) << true;
        QTest::newRow("empty body") << QByteArray("application/json") << QByteArray() << false;
        QTest::newRow("html page") << QByteArray("text/html") << QByteArray("<html><body>500</body></html>") << false;
        QTest::newRow("array") << QByteArray("application/json") << QByteArray("[1,2]") << false;
        QTest::newRow("string") << QByteArray("application/json") << QByteArray("\"ok\"") << false;
        QTest::newRow("cut short") << QByteArray("application/json") << QByteArray("{\"message\":") << false;
        QTest::newRow("trailing garbage") << QByteArray("application/json") << QByteArray("{} {}") << false;
        QTest::newRow("number beyond a double") << QByteArray("application/json") << QByteArray(R"({"n":1e999})")
                                                << false;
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
