// The plenora-server program itself: its ready line on an ephemeral port, the database file
// it creates and reopens, --help, bad options, and a clean stop on SIGTERM.
#include "test_server.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the server program as a child process and judges it from outside, by its output, exit code,
// files and HTTP replies. startServer launches it and reads the chosen port from its ready line,
// request then talks JSON to that port, and stopServer ends it and checks how it ended. The
// program's path comes from an environment variable, which initTestCase checks before the tests
// run.
QString serverBinary()
{
    return qEnvironmentVariable("PLENORA_SERVER_BINARY");
}

// Starts the server on an ephemeral port and gives the port of its ready line, or 0.
int startServer(QProcess& process, const QString& databasePath)
{
    // Port 0 lets the system pick a free port, so the real number is known only from the ready
    // line.
    process.start(serverBinary(), {"--listen", "127.0.0.1:0", "--db", databasePath});
    if (!process.waitForStarted(5000))
        return 0;
    QByteArray output;
    // The line may arrive in pieces, so reading goes on until a newline. The 10 seconds limit each
    // wait, not the whole loop; a timeout or an early exit leaves the text incomplete and the
    // result is 0.
    while (!output.contains('\n') && process.waitForReadyRead(10000))
        output += process.readAllStandardOutput();
    const auto match = QRegularExpression(R"(^plenora-server listening on http://127\.0\.0\.1:(\d+)\n$)")
                           .match(QString::fromUtf8(output));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// On Unix a process killed by an unhandled SIGTERM is reported as a crash exit, so this is true
// only if the server handles the signal and returns 0 within 5 seconds.
bool stopServer(QProcess& process)
{
    process.terminate();
    return process.waitForFinished(5000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Gives a null value when the connection fails and a discarded one when the body is not JSON. A
// method other than "GET" is sent as a POST, and a GET ignores the body argument.
nlohmann::json request(int port, const std::string& method, const std::string& path, const std::string& body,
                       const std::string& token = {})
{
    httplib::Client client("127.0.0.1", port);
    httplib::Headers headers;
    if (!token.empty())
        headers.emplace("Authorization", "Bearer " + token);
    const auto reply = method == "GET" ? client.Get(path, headers) : client.Post(path, headers, body, "application/json");
    return reply ? nlohmann::json::parse(reply->body, nullptr, false) : nlohmann::json();
}

} // namespace

class ServerBinaryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!serverBinary().isEmpty(), "PLENORA_SERVER_BINARY is not set");
    }

    void servesAndKeepsItsDataAcrossRestarts()
    {
#ifdef Q_OS_WIN
        QSKIP("QProcess::terminate() sends no SIGTERM on Windows");
#endif
        QTemporaryDir folder;
        // Neither parent folder exists yet, so the server has to create them before the database
        // file.
        const QString databasePath = folder.filePath("nested/folder/server.db");
        // Declared outside the block so that the second run can use the token issued by the first.
        std::string token;
        {
            QProcess process;
            const int port = startServer(process, databasePath);
            QVERIFY(port > 0);
            QVERIFY(QFile::exists(databasePath));
            // This status is the field in the JSON body, since request drops the HTTP status code.
            QCOMPARE_JSON(request(port, "GET", "/api/health", {})["status"], 200);
            const auto registered = request(port, "POST", "/api/auth/register",
                                            R"({"name":"Alice","email":"alice@example.com","password":"motdepasse",)"
                                            R"("password_confirmation":"motdepasse"})");
            QCOMPARE_JSON(registered["status"], 201);
            token = registered["data"]["token"].get<std::string>();
            QCOMPARE_JSON(request(port, "POST", "/api/projects", R"({"name":"Persistant"})", token)["status"], 201);
            // The first process must be gone before the second opens the same file.
            QVERIFY(stopServer(process));
        }
        QProcess process;
        const int port = startServer(process, databasePath);
        QVERIFY(port > 0);
        const auto projects = request(port, "GET", "/api/projects", {}, token);
        QCOMPARE_JSON(projects["data"]["projects"][0]["name"], "Persistant");
        QVERIFY(stopServer(process));
    }

    // Two processes on one SQLite file answer kept replies from what they know of a token
    // only while nothing was committed: each sees the other's writes and logouts at once.
    void processesSharingAFileSeeEachOthersWritesAndLogouts()
    {
        QTemporaryDir folder;
        const QString databasePath = folder.filePath("shared.db");
        QProcess first;
        const int firstPort = startServer(first, databasePath);
        QVERIFY(firstPort > 0);
        QProcess second;
        const int secondPort = startServer(second, databasePath);
        QVERIFY(secondPort > 0);
        const auto registered = request(firstPort, "POST", "/api/auth/register",
                                        R"({"name":"Alice","email":"alice@example.com","password":"motdepasse",)"
                                        R"("password_confirmation":"motdepasse"})");
        const auto token = registered["data"]["token"].get<std::string>();
        const auto projects = [&] { return request(firstPort, "GET", "/api/projects", {}, token); };
        for (int i = 0; i < 2; ++i)
            QCOMPARE_JSON(projects()["data"]["projects"].size(), 0);

        QCOMPARE_JSON(request(secondPort, "POST", "/api/projects", R"({"name":"Voisin"})", token)["status"], 201);
        for (int i = 0; i < 2; ++i)
            QCOMPARE_JSON(projects()["data"]["projects"][0]["name"], "Voisin");

        QCOMPARE_JSON(request(secondPort, "POST", "/api/auth/logout", "{}", token)["status"], 200);
        QCOMPARE_JSON(projects()["status"], 401);
        QCOMPARE_JSON(request(firstPort, "GET", "/api/dashboard/stats", {}, token)["status"], 401);
        first.kill();
        second.kill();
        first.waitForFinished(5000);
        second.waitForFinished(5000);
    }

    void helpExitsSuccessfully()
    {
        QProcess process;
        process.start(serverBinary(), {"--help"});
        QVERIFY(process.waitForFinished(5000));
        QCOMPARE(process.exitCode(), 0);
        const QString help = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY(help.contains("--listen"));
        QVERIFY(help.contains("--db"));
    }

    void badCommandLinesAreRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("unknown option") << QStringList{"--verbose"};
        QTest::newRow("listen without port") << QStringList{"--listen", "127.0.0.1"};
        QTest::newRow("port out of range") << QStringList{"--listen", "127.0.0.1:70000"};
        QTest::newRow("db without path") << QStringList{"--db"};
        QTest::newRow("negative reply cache") << QStringList{"--reply-cache", "-1"};
        QTest::newRow("negative token lifetime") << QStringList{"--token-days", "-1"};
        QTest::newRow("token lifetime not a number") << QStringList{"--token-days", "30j"};
        QTest::newRow("trusted proxy without address") << QStringList{"--trusted-proxy"};
        QTest::newRow("no database connection") << QStringList{"--db-connections", "0"};
        QTest::newRow("more database connections than requests at once") << QStringList{"--db-connections", "65"};
    }

    void badCommandLinesAreRefused()
    {
        QFETCH(QStringList, arguments);
        QProcess process;
        process.start(serverBinary(), arguments);
        // A server that accepted the arguments would keep running and fail here by timeout.
        QVERIFY(process.waitForFinished(5000));
        QVERIFY(process.exitCode() != 0);
        QVERIFY(process.readAllStandardOutput().isEmpty());
    }

    void databaseAddressesAreNeverTakenForFileNamesNorShowTheirPassword_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("exitCode");
        // Nothing listens on port 1: a readable address fails to connect (1), an unreadable
        // one is refused before (2).
        QTest::newRow("key/value string") << "host=127.0.0.1 port=1 dbname=plenora password=s3cr3t-mdp" << 1;
        QTest::newRow("URI, password in the query")
            << "postgresql://plenora@127.0.0.1:1/plenora?password=s3cr3t-mdp" << 1;
        QTest::newRow("unreadable key/value string") << "host=127.0.0.1 password s3cr3t-mdp" << 2;
        QTest::newRow("URI, unknown parameter") << "postgresql://plenora:s3cr3t-mdp@127.0.0.1:1/p?bogus=1" << 2;
        QTest::newRow("another engine") << "mysql://plenora:s3cr3t-mdp@127.0.0.1/plenora" << 2;
    }

    void databaseAddressesAreNeverTakenForFileNamesNorShowTheirPassword()
    {
        QFETCH(QString, location);
        QFETCH(int, exitCode);
        QTemporaryDir folder;
        QProcess process;
        process.setWorkingDirectory(folder.path());
        process.start(serverBinary(), {"--listen", "127.0.0.1:0", "--db", location});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), exitCode);
        const QString error = QString::fromUtf8(process.readAllStandardError());
        QVERIFY(!error.isEmpty());
        QVERIFY2(!error.contains("s3cr3t"), qPrintable(error));
        QVERIFY(process.readAllStandardOutput().isEmpty());
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    void aPortInUseIsReported()
    {
        QTemporaryDir folder;
        QProcess first;
        const int port = startServer(first, folder.filePath("first.db"));
        QVERIFY(port > 0);
        QProcess second;
        // A separate database leaves the port as the only thing the two servers share.
        second.start(serverBinary(),
                     {"--listen", QString("127.0.0.1:%1").arg(port), "--db", folder.filePath("second.db")});
        QVERIFY(second.waitForFinished(5000));
        QVERIFY(second.exitCode() != 0);
        QVERIFY(!second.readAllStandardError().isEmpty());
        first.kill();
        first.waitForFinished(5000);
    }
};

QTEST_GUILESS_MAIN(ServerBinaryTest)
#include "server_binary_test.moc"
