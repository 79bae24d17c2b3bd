// Clients that send too much, too slowly, too many at once or all in one go, against the
// plenora-server program: each is refused with the envelope or cut off, and none of them
// delays the others, holds the server's memory or keeps it from stopping.
#include "raw_connection.h"
#include "server_process.h"

#include <QTest>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using nlohmann::json;

namespace {

// `zeroBytes` zero bytes compressed in the gzip or the zlib (deflate) format, made a slice at
// a time: the test never holds them uncompressed.
std::string compressedZeros(bool gzipFormat, std::size_t zeroBytes)
{
    z_stream stream{};
    // Window bits of 15 ask zlib for its largest window in the zlib format; adding 16 makes it
    // write a gzip header and trailer instead. Hence 31 for gzip and 15 for what HTTP calls
    // deflate.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzipFormat ? 16 + 15 : 15, 9, Z_DEFAULT_STRATEGY);
    const std::string zeros(1024 * 1024, '\0');
    std::string packed;
    char out[65536];
    std::size_t left = zeroBytes;
    // A do-while, so that zero bytes asked for still make one pass with Z_FINISH and give a valid
    // empty stream. For 300 MiB it makes 300 passes over the same 1 MiB of zeros.
    do {
        const std::size_t slice = std::min(left, zeros.size());
        left -= slice;
        // The cast is needed because zlib declares its input pointer non-const by default; deflate
        // only reads through it.
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        stream.avail_in = static_cast<uInt>(slice);
        // Only the last slice may carry Z_FINISH: it ends the stream and writes the trailer, after
        // which no more input can be added.
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        // A full output buffer means deflate may have more to give, so it is called again with the
        // buffer emptied. Room left over means the whole slice was taken, and next_in can then go
        // back to the start of the zeros.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, flush);
            packed.append(out, sizeof out - stream.avail_out);
        } while (stream.avail_out == 0);
    } while (left > 0);
    deflateEnd(&stream);
    return packed;
}

// Compresses a text held whole in memory with a single deflate call, unlike compressedZeros, which
// works in slices. The format flag has the same meaning in both.
std::string compressed(bool gzipFormat, const std::string& text)
{
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, gzipFormat ? 16 + 15 : 15, 9, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest size the output can reach with the settings just made, so it
    // must come after deflateInit2. With that much room one Z_FINISH call completes the stream;
    // the string is then cut to the bytes really written.
    std::string packed(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

// `body` in chunks of at most 1000 bytes.
std::string chunked(const std::string& body)
{
    std::string framed;
    // The loop never yields an empty piece, which matters because a chunk of size zero ends the
    // body. An empty body becomes the closing chunk alone.
    for (std::size_t at = 0; at < body.size(); at += 1000) {
        const std::string piece = body.substr(at, 1000);
        char size[16];
        // Chunk sizes are hexadecimal: a body of 2500 bytes goes out as chunks headed 3e8, 3e8 and
        // 1f4, then the closing 0.
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        framed += size + piece + "\r\n";
    }
    return framed + "0\r\n\r\n";
}

// Request line and header section, closed by the blank line, so a body can be appended directly.
// Each field in `fields` must bring its own CRLF; without it, it would run into the blank line and
// leave the section open.
std::string head(const std::string& method, const std::string& path, const std::string& fields = {})
{
    return method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + fields + "\r\n";
}

// Creates the one account a test works with and gives its bearer token, or an empty string when
// there is no reply or its status is not 201.
std::string registerUser(int port)
{
    httplib::Client client("127.0.0.1", port);
    const json body{{"name", "Alice"}, {"email", "alice@example.com"}, {"password", "motdepasse"},
                    {"password_confirmation", "motdepasse"}};
    const auto reply = client.Post("/api/auth/register", body.dump(), "application/json");
    return reply && reply->status == 201 ? json::parse(reply->body)["data"]["token"].get<std::string>() : std::string();
}

// The number of projects the token's user has, asked over a connection of its own. Without a reply
// it gives -1, which no expected count can equal.
int projectCount(int port, const std::string& token)
{
    httplib::Client client("127.0.0.1", port);
    const auto reply = client.Get("/api/projects", {{"Authorization", "Bearer " + token}});
    return reply ? static_cast<int>(json::parse(reply->body)["data"]["projects"].size()) : -1;
}

// The envelope of a refusal: its status repeated, a French message.
void verifyRefusal(const std::optional<RawConnection::Reply>& reply, int status)
{
    QVERIFY2(reply, "no reply");
    QCOMPARE(reply->status, status);
    // Parsing with exceptions off turns a body that is not JSON into a discarded value. That value
    // is no object, so the check below fails and shows the body instead of an exception ending the
    // test.
    const auto body = json::parse(reply->body, nullptr, false);
    QVERIFY2(body.is_object() && body["status"] == status && body["message"].is_string(), reply->body.c_str());
}

// A GET of the health route and of the user's projects, as an ordinary client sends them
// while the hostile ones hold their connections: both must be answered. Gives the slowest
// time taken, for the log.
std::chrono::milliseconds verifyOrdinaryRequestsAnswered(int port, const std::string& token)
{
    // A failure is reported as milliseconds::max(), which callers must compare against: QVERIFY
    // returns without a value and so cannot be used in a function that returns one.
    std::chrono::milliseconds slowest{0};
    for (int i = 0; i < 10; ++i) {
        // The clock starts before the connection is opened, so a server slow to accept counts as
        // much as one slow to answer. Each of the ten requests has a new connection; even turns
        // ask for the projects, odd ones for the health route.
        const auto start = std::chrono::steady_clock::now();
        RawConnection connection(port);
        if (!connection.send(head("GET", i % 2 ? "/api/health" : "/api/projects", "Authorization: Bearer " + token + "\r\n")))
            return std::chrono::milliseconds::max();
        const auto reply = connection.readReply(5s);
        if (!reply || reply->status != 200)
            return std::chrono::milliseconds::max();
        slowest = std::max(slowest, std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - start));
    }
    return slowest;
}

// Opens the connections one after another and sends nothing on them. A connection that failed is
// not reported here: a caller that depends on all of them must check isOpen() or the result of its
// sends. They stay with the returned vector, so the caller decides how long they are held.
std::vector<RawConnection> openConnections(int port, int count)
{
    std::vector<RawConnection> connections;
    connections.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        connections.emplace_back(port);
    return connections;
}

} // namespace

// Each test, and each row of a data-driven one, starts its own ServerProcess, so connection limits
// and peak memory are measured for that case alone. The usual course is to register a user, put
// the hostile load in place, then check the refusal, the ordinary requests beside it or the memory
// used.
class ServerHostileClientTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before the other slots and skips them if it fails, so a missing server
    // binary gives one clear failure.
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("PLENORA_SERVER_BINARY"), "PLENORA_SERVER_BINARY is not set");
        // Thousands of client sockets in this process.
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        // A process may raise its soft limit up to the hard one without privileges. The test with
        // 10 000 connections needs more than that many descriptors here, far above a common
        // default of 1024. Child processes started afterwards inherit the raised limit.
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }

    void compressedBombsStopAtTheLimit_data()
    {
        QTest::addColumn<bool>("gzipFormat");
        QTest::addColumn<QString>("coding");
        QTest::newRow("gzip") << true << "gzip";
        // The HTTP coding named deflate is the zlib format, not a bare deflate stream, which is
        // why the flag selects window bits of 15.
        QTest::newRow("deflate") << false << "deflate";
    }

    void compressedBombsStopAtTheLimit()
    {
        QFETCH(bool, gzipFormat);
        QFETCH(QString, coding);
        ServerProcess server;
        QVERIFY(server.port() > 0);
        const std::string token = registerUser(server.port());
        // 300 MiB once unpacked, a few hundred kilobytes as sent; three at once.
        const std::string bomb = compressedZeros(gzipFormat, 300u * 1024 * 1024);
        // Reset after the registration, so that the peak read at the end covers the bombs and not
        // the work before them.
        server.resetPeak();
        const std::string fields = "Content-Type: application/json\r\nContent-Encoding: " + coding.toStdString()
            + "\r\nContent-Length: " + std::to_string(bomb.size()) + "\r\n";
        // The connections are kept open and no reply is read until all three bombs are sent;
        // reading after each send would make the server deal with them one by one.
        std::vector<RawConnection> connections;
        // The projects route gets a valid token because without one it answers 401 from the
        // headers, and the body would never be unpacked.
        for (const auto& [path, authorization] : {std::pair{"/api/auth/login", std::string()},
                                                 {"/api/auth/register", std::string()},
                                                 {"/api/projects", "Authorization: Bearer " + token + "\r\n"}}) {
            connections.emplace_back(server.port());
            QVERIFY(connections.back().send(head("POST", path, fields + authorization) + bomb));
        }
        for (auto& connection : connections)
            verifyRefusal(connection.readReply(10s), 413);
        const double peak = server.peakMebibytes();
        qInfo("peak memory of the server: %.1f MiB", peak);
        // A single bomb unpacked whole would take 300 MiB, so staying below 100 shows that
        // unpacking stopped early. A reading of zero fails too, as it would prove nothing.
        QVERIFY2(peak > 0 && peak < 100, qPrintable(QString::number(peak)));
        QCOMPARE(projectCount(server.port(), token), 0);
    }

    void chunkedBodiesOverTheLimitAreRefused()
    {
        ServerProcess server;
        QVERIFY(server.port() > 0);
        const std::string token = registerUser(server.port());
        const std::string piece(64 * 1024, 'a');
        std::string chunks;
        // 10000 in hexadecimal is 65536, the size of `piece`; forty of them make 2.5 MiB. No
        // Content-Length announces that total, so the server can only discover it by counting as
        // the chunks arrive.
        for (int i = 0; i < 40; ++i)
            chunks += "10000\r\n" + piece + "\r\n";
        chunks += "0\r\n\r\n";
        for (const auto& [path, authorization] : {std::pair{"/api/auth/login", std::string()},
                                                 {"/api/projects", "Authorization: Bearer " + token + "\r\n"}}) {
            RawConnection connection(server.port());
            // The result of the send is left aside: the server may refuse and close before it has
            // taken every chunk, and the reply is what counts.
            connection.send(head("POST", path, "Transfer-Encoding: chunked\r\n" + authorization) + chunks);
            verifyRefusal(connection.readReply(10s), 413);
        }
        // Chunks within the limit still make a project.
        RawConnection connection(server.port());
        // The body is 22 bytes long: a chunk of 5, then one of 17, written 11 in hexadecimal. The
        // cut falls inside the key "name", so the project can only be created if the chunks are
        // joined before parsing. Changing the text means changing the second size.
        const std::string body = R"({"name":"En morceaux"})";
        connection.send(head("POST", "/api/projects", "Transfer-Encoding: chunked\r\nAuthorization: Bearer " + token + "\r\n")
                        + "5\r\n" + body.substr(0, 5) + "\r\n" + "11\r\n" + body.substr(5) + "\r\n0\r\n\r\n");
        const auto created = connection.readReply(5s);
        QVERIFY(created);
        QCOMPARE(created->status, 201);
        QCOMPARE(projectCount(server.port(), token), 1);
    }

    void encodedBodiesWithinTheLimitAreTaken_data()
    {
        QTest::addColumn<QString>("coding");
        QTest::addColumn<bool>("chunks");
        QTest::newRow("gzip") << "gzip" << false;
        // x-gzip is the old alias of gzip in HTTP and carries the same format.
        QTest::newRow("x-gzip, chunked") << "x-gzip" << true;
        QTest::newRow("deflate") << "deflate" << false;
        QTest::newRow("deflate, chunked") << "deflate" << true;
        QTest::newRow("identity, chunked") << "identity" << true;
    }

    void encodedBodiesWithinTheLimitAreTaken()
    {
        QFETCH(QString, coding);
        QFETCH(bool, chunks);
        ServerProcess server;
        QVERIFY(server.port() > 0);
        const std::string token = registerUser(server.port());
        // Most of the limit once decoded, a small part of it as sent.
        const std::string description(900 * 1024, 'd');
        const std::string text = json{{"name", "Compressé"}, {"description", description}}.dump();
        // Every coding but deflate and identity is packed as gzip, which covers both gzip and
        // x-gzip. Sent as identity in chunks, the text is 921 638 bytes: 921 chunks of 1000 and
        // one of 638.
        const std::string body = coding == "identity" ? text : compressed(coding != "deflate", text);
        const std::string framing = chunks ? "Transfer-Encoding: chunked\r\n"
                                           : "Content-Length: " + std::to_string(body.size()) + "\r\n";
        RawConnection connection(server.port());
        QVERIFY(connection.send(head("POST", "/api/projects",
                                     "Authorization: Bearer " + token + "\r\nContent-Type: application/json\r\n"
                                         + "Content-Encoding: " + coding.toStdString() + "\r\n" + framing)
                                + (chunks ? chunked(body) : body)));
        const auto reply = connection.readReply(10s);
        QVERIFY(reply);
        QCOMPARE(reply->status, 201);
        // Comparing the length that comes back shows that decoding lost nothing at the end of the
        // body; the 201 alone would not.
        QCOMPARE(json::parse(reply->body)["data"]["project"]["description"].get<std::string>().size(),
                 description.size());
    }

    void malformedRequestsAreRefusedWithTheirStatus_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        // The header section is left open on purpose: each row that uses it adds its
        // Content-Encoding and the blank line, then `{}`, the two bytes announced.
        const std::string login = "POST /api/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 2\r\n";
        QTest::newRow("address of 9 KiB") << QByteArray::fromStdString(head("GET", "/api/" + std::string(9 * 1024, 'a')))
                                          << 414;
        QTest::newRow("Brotli body") << QByteArray::fromStdString(login + "Content-Encoding: br\r\n\r\n{}") << 415;
        QTest::newRow("two codings") << QByteArray::fromStdString(login + "Content-Encoding: gzip, gzip\r\n\r\n{}")
                                     << 415;
        // The two bytes `{}` are not the signature a gzip stream starts with, so the coding is one
        // the server knows but the content cannot be decoded: 400 rather than 415.
        QTest::newRow("corrupt gzip") << QByteArray::fromStdString(login + "Content-Encoding: gzip\r\n\r\n{}") << 400;
        QTest::newRow("not HTTP") << QByteArray("HELLO\r\n\r\n") << 400;
    }

    void malformedRequestsAreRefusedWithTheirStatus()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        ServerProcess server;
        QVERIFY(server.port() > 0);
        RawConnection connection(server.port());
        connection.send(request.toStdString());
        verifyRefusal(connection.readReply(5s), status);
    }

    void aBodyWithoutTokenIsNotRead()
    {
        ServerProcess server;
        QVERIFY(server.port() > 0);
        // The reply must come while nearly all of the announced body is still unsent.
        RawConnection connection(server.port());
        // Only 4096 of the 500 000 000 bytes announced are sent, so a server that waited for the
        // body would miss the five seconds. The connection must then close: with the rest of the
        // body unread, nothing marks where a next request would begin.
        QVERIFY(connection.send(head("POST", "/api/projects", "Content-Type: application/json\r\nContent-Length: 500000000\r\n")
                                + std::string(4096, 'x')));
        verifyRefusal(connection.readReply(5s), 401);
        QVERIFY(connection.closesWithin(5s));
    }

    void tricklingClientsDelayNoOneAndAreCutOff()
    {
        ServerProcess server;
        QVERIFY(server.port() > 0);
        const std::string token = registerUser(server.port());
        // Each of these stops in the middle of the name of its Host field, so the server holds
        // 1000 header sections that are neither complete nor wrong.
        auto tricklers = openConnections(server.port(), 1000);
        for (auto& trickler : tricklers)
            QVERIFY(trickler.send("GET /api/health HTTP/1.1\r\nHo"));
        // One more byte each, as a client sending a byte every few seconds would.
        for (auto& trickler : tricklers)
            trickler.send("s");
        const auto slowest = verifyOrdinaryRequestsAnswered(server.port(), token);
        qInfo("slowest ordinary request beside 1000 trickling clients: %lld ms", static_cast<long long>(slowest.count()));
        QVERIFY(slowest != std::chrono::milliseconds::max());
        // A header section must be whole 10 s after its first byte.
        const auto start = std::chrono::steady_clock::now();
        // The waits run one after another but against deadlines that began at nearly the same
        // time, so once the first connections are closed the others should follow at once. The
        // time logged starts after the ordinary requests and is therefore shorter than the
        // server's own delay.
        for (auto& trickler : tricklers)
            QVERIFY(trickler.closesWithin(20s));
        qInfo("tricklers cut off after %lld ms", static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                     std::chrono::steady_clock::now() - start).count()));
    }

    void aStalledBodyIsCutOff()
    {
        ServerProcess server;
        QVERIFY(server.port() > 0);
        const std::string token = registerUser(server.port());
        RawConnection stalled(server.port());
        // Eight bytes of the 100 000 announced. The token is valid, so the request gets past the
        // 401 and the server really waits for its body.
        stalled.send(head("POST", "/api/projects", "Authorization: Bearer " + token + "\r\nContent-Length: 100000\r\n")
                     + "{\"name\":");
        // Far below the slowest rate taken: cut once the first seconds of grace are over.
        const auto start = std::chrono::steady_clock::now();
        QVERIFY(stalled.closesWithin(20s));
        qInfo("stalled body cut after %lld ms", static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                     std::chrono::steady_clock::now() - start).count()));
        // The cut must not leave a project made from the part that did arrive.
        QCOMPARE(projectCount(server.port(), token), 0);
    }

    void tenThousandIdleConnectionsDelayNoOne()
    {
        // The maximum leaves 100 places above the 10 000 idle connections, for the registration
        // and the ordinary requests; without them those would be turned away with 503.
        ServerProcess server({"--max-connections", "10100"});
        QVERIFY(server.port() > 0);
        const std::string token = registerUser(server.port());
        auto idle = openConnections(server.port(), 10000);
        // Checked before the timing, since a lower descriptor limit could leave some connections
        // unopened and the measure would then be of a lighter load.
        QVERIFY(std::all_of(idle.begin(), idle.end(), [](const auto& connection) { return connection.isOpen(); }));
        const auto slowest = verifyOrdinaryRequestsAnswered(server.port(), token);
        qInfo("slowest ordinary request beside 10000 idle connections: %lld ms; server memory %.1f MiB",
              static_cast<long long>(slowest.count()), server.residentMebibytes());
        QVERIFY(slowest != std::chrono::milliseconds::max());
        // Idle connections are closed after 5 s.
        for (std::size_t i = 0; i < idle.size(); i += 100)
            QVERIFY(idle[i].closesWithin(15s));
    }

    void connectionsBeyondTheMaximumAreTurnedAway()
    {
        ServerProcess server({"--max-connections", "5"});
        QVERIFY(server.port() > 0);
        auto held = openConnections(server.port(), 5);
        // Every held connection must be answered before the sixth is opened: the replies prove
        // that the server has taken all five in. HTTP/1.1 keeps them open afterwards, so they
        // still fill the maximum of 5.
        for (auto& connection : held)
            QVERIFY(connection.send(head("GET", "/api/health")));
        for (auto& connection : held)
            QCOMPARE(connection.readReply(5s).value_or(RawConnection::Reply{}).status, 200);
        RawConnection extra(server.port());
        extra.send(head("GET", "/api/health"));
        verifyRefusal(extra.readReply(5s), 503);
    }

    void aHundredThousandHeadersAreRefused()
    {
        ServerProcess server;
        QVERIFY(server.port() > 0);
        server.resetPeak();
        RawConnection connection(server.port());
        connection.send("GET /api/health HTTP/1.1\r\n");
        // Each field is 1017 bytes with its name and CRLF, so one send carries about 1 MB and the
        // hundred sends about 102 MB. The blank line is never sent: the refusal has to come while
        // the header section is still open.
        const std::string field = "X-Remplissage: " + std::string(1000, 'r') + "\r\n";
        std::string fields;
        for (int i = 0; i < 1000; ++i)
            fields += field;
        // 100 000 fields of 1 kB, until the server stops taking them.
        for (int i = 0; i < 100 && connection.send(fields); ++i) {
        }
        verifyRefusal(connection.readReply(10s), 431);
        const double peak = server.peakMebibytes();
        qInfo("peak memory of the server: %.1f MiB", peak);
        QVERIFY2(peak > 0 && peak < 100, qPrintable(QString::number(peak)));
        // As do a few fields too many, however short.
        RawConnection few(server.port());
        std::string many;
        // These 101 fields add up to only 900 bytes, and head() adds Host to them, so it is their
        // number and not their size that gets them refused.
        for (int i = 0; i < 101; ++i)
            many += "X-" + std::to_string(i) + ": 1\r\n";
        few.send(head("GET", "/api/health", many));
        verifyRefusal(few.readReply(5s), 431);
    }

    void pipelinedRequestsAreAllAnsweredInOrder()
    {
        ServerProcess server;
        QVERIFY(server.port() > 0);
        const std::string token = registerUser(server.port());
        const std::string authorization = "Authorization: Bearer " + token + "\r\n";
        // All 21 requests go out in one send before any reply is read. Each Content-Length must be
        // exact, or the server would look for the next request at the wrong byte.
        std::string requests;
        std::vector<int> expected;
        for (int i = 0; i < 10; ++i) {
            const std::string body = json{{"name", "Projet " + std::to_string(i)}}.dump();
            requests += head("POST", "/api/projects",
                             authorization + "Content-Type: application/json\r\nContent-Length: "
                                 + std::to_string(body.size()) + "\r\n")
                + body;
            // An unknown route between the creations shows that an error reply neither closes the
            // connection nor disturbs the order.
            requests += head("GET", "/api/nothing");
            expected.insert(expected.end(), {201, 404});
        }
        requests += head("GET", "/api/projects", authorization);
        expected.push_back(200);
        RawConnection connection(server.port());
        QVERIFY(connection.send(requests));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const auto reply = connection.readReply(5s);
            QVERIFY2(reply, qPrintable(QString("reply %1 missing").arg(i)));
            QCOMPARE(reply->status, expected[i]);
            // Creations are the even replies, so half the index gives the project: reply 6 must
            // name "Projet 3". The name catches replies in the wrong order, which the alternating
            // statuses alone would miss.
            if (expected[i] == 201)
                QCOMPARE(json::parse(reply->body)["data"]["project"]["name"].get<std::string>(),
                         "Projet " + std::to_string(i / 2));
            // The final list must hold all ten projects, so it was read after every creation sent
            // before it had been applied.
            if (i + 1 == expected.size())
                QCOMPARE(json::parse(reply->body)["data"]["projects"].size(), std::size_t{10});
        }
    }

    void stopsPromptlyDespiteSlowClients()
    {
        ServerProcess server;
        QVERIFY(server.port() > 0);
        const std::string token = registerUser(server.port());
        auto tricklers = openConnections(server.port(), 200);
        for (auto& trickler : tricklers)
            trickler.send("GET /api/health HTTP/1.1\r\nHo");
        // A request whose body is under way, and never finished.
        RawConnection slowBody(server.port());
        // The valid token matters here: without it the server would answer 401 at once and no body
        // would be under way when it is told to stop.
        slowBody.send(head("POST", "/api/projects", "Authorization: Bearer " + token + "\r\nContent-Length: 1000\r\n")
                      + "{\"name\":");
        // The server has taken the slow ones in once it answers this.
        QVERIFY(verifyOrdinaryRequestsAnswered(server.port(), token) != std::chrono::milliseconds::max());
        const auto start = std::chrono::steady_clock::now();
        QVERIFY(server.terminate(12s));
        qInfo("stopped in %lld ms", static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - start).count()));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file is included after
// it because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(ServerHostileClientTest)
#include "server_hostile_client_test.moc"
