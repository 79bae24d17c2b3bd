// Replies in the gzip coding: sent only to clients that accept it and only when long
// enough, never in another coding, the same JSON once inflated, and for cached reads never
// older than the data.
#include "test_server.h"

#include <QTest>

#include <zlib.h>

#include <algorithm>

using nlohmann::json;

namespace {

struct RawReply {
    int status = 0;
    std::string contentEncoding;
    std::string body;
};

// A GET whose body is kept as it came, compressed or not.
RawReply rawGet(int port, const std::string& path, const std::string& token, const std::string& acceptEncoding)
{
    httplib::Client client("127.0.0.1", port);
    client.set_decompress(false);
    httplib::Headers headers{{"Authorization", "Bearer " + token}};
    if (!acceptEncoding.empty())
        headers.emplace("Accept-Encoding", acceptEncoding);
    const auto result = client.Get(path, headers);
    if (!result)
        return {};
    return {result->status, result->get_header_value("Content-Encoding"), result->body};
}

std::string inflated(const std::string& packed)
{
    z_stream stream{};
    if (inflateInit2(&stream, 16 + 15) != Z_OK)
        return {};
    std::string text(packed.size() * 40 + 1024, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(text.data());
    stream.avail_out = static_cast<uInt>(text.size());
    const int result = inflate(&stream, Z_FINISH);
    text.resize(stream.total_out);
    inflateEnd(&stream);
    return result == Z_STREAM_END ? text : std::string();
}

// An account whose project list is long enough to be compressed.
struct Account {
    std::string token;
    std::int64_t actionId = 0;
};

Account accountWithProjects(TestServer& server)
{
    Account account{server.registerUser("Alice", "alice@example.com")};
    for (int i = 0; i < 8; ++i)
        account.actionId = server.createAction(account.token,
                                               server.createProject(account.token, {{"name", "Projet " + std::to_string(i)}}),
                                               "Action");
    return account;
}

} // namespace

class ServerCompressionTest : public QObject {
    Q_OBJECT

private slots:
    void gzipGoesOnlyToClientsThatAcceptIt_data()
    {
        QTest::addColumn<std::string>("acceptEncoding");
        QTest::addColumn<bool>("packed");
        QTest::newRow("no header") << std::string() << false;
        QTest::newRow("gzip") << std::string("gzip") << true;
        QTest::newRow("as the desktop client asks") << std::string("zstd, br, gzip, deflate") << true;
        QTest::newRow("upper case, weighted") << std::string("GZIP;q=0.5") << true;
        QTest::newRow("x-gzip") << std::string("x-gzip") << true;
        QTest::newRow("any coding") << std::string("*") << true;
        QTest::newRow("Brotli only") << std::string("br") << false;
        QTest::newRow("deflate only") << std::string("deflate") << false;
        QTest::newRow("gzip refused") << std::string("gzip;q=0") << false;
        QTest::newRow("gzip refused, any other") << std::string("br, gzip; q=0.000, *") << false;
        QTest::newRow("any coding refused") << std::string("identity, *;q=0") << false;
    }

    void gzipGoesOnlyToClientsThatAcceptIt()
    {
        QFETCH(std::string, acceptEncoding);
        QFETCH(bool, packed);
        TestServer server;
        const auto account = accountWithProjects(server);
        const std::string plain = rawGet(server.port(), "/api/projects", account.token, {}).body;
        QVERIFY(plain.size() >= 1024);
        // Twice: built, then from the cache.
        for (int i = 0; i < 2; ++i) {
            const auto reply = rawGet(server.port(), "/api/projects", account.token, acceptEncoding);
            QCOMPARE(reply.status, 200);
            QCOMPARE(reply.contentEncoding, std::string(packed ? "gzip" : ""));
            QCOMPARE(packed ? inflated(reply.body) : reply.body, plain);
        }
    }

    void shortAndUncachedRepliesAsTheirLengthSays()
    {
        TestServer server;
        const auto account = accountWithProjects(server);
        for (int i = 0; i < 20; ++i)
            server.createSubAction(account.token, account.actionId, "Sous-action " + std::to_string(i));
        const std::string action = "/api/actions/" + std::to_string(account.actionId);
        const auto long_ = rawGet(server.port(), action, account.token, "gzip");
        QCOMPARE(long_.contentEncoding, std::string("gzip"));
        QCOMPARE(json::parse(inflated(long_.body))["data"]["action"]["sub_actions"].size(), std::size_t{20});

        const auto short_ = rawGet(server.port(), "/api/dashboard/stats", account.token, "gzip");
        QCOMPARE(short_.status, 200);
        QCOMPARE(short_.contentEncoding, std::string());
        QVERIFY(short_.body.size() < 1024);
        QCOMPARE_JSON(json::parse(short_.body)["status"], 200);
    }

    void aCompressedCachedReplyIsNeverStale()
    {
        TestServer server;
        const auto account = accountWithProjects(server);
        const auto names = [&] {
            std::vector<std::string> found;
            const auto reply = json::parse(inflated(rawGet(server.port(), "/api/projects", account.token, "gzip").body));
            for (const auto& project : reply["data"]["projects"])
                found.push_back(project["name"]);
            return found;
        };
        QCOMPARE(names().size(), std::size_t{8});
        server.createProject(account.token, {{"name", "Neuvième"}});
        const auto after = names();
        QCOMPARE(after.size(), std::size_t{9});
        QVERIFY(std::find(after.begin(), after.end(), "Neuvième") != after.end());
    }
};

PLENORA_SERVER_TEST_MAIN(ServerCompressionTest)
#include "server_compression_test.moc"
