// The database location given to --db or PLENORA_DB_URL: which engine it names, which texts
// are refused rather than taken as a file name, and that no form of it shown gives away a
// password.
#include "store_location.h"

#include <QTest>

using plenora::server::StoreLocation;

namespace {

enum class Reading { SqliteFile, Postgresql, Refused };

} // namespace

Q_DECLARE_METATYPE(Reading)

class ServerStoreLocationTest : public QObject {
    Q_OBJECT

private slots:
    void locationsAreReadAndShownWithoutTheirPassword_data()
    {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<Reading>("reading");
        // What display() shows; empty for a refused text.
        QTest::addColumn<std::string>("shown");

        QTest::newRow("file path") << std::string("/var/lib/plenora/server.db") << Reading::SqliteFile
                                   << std::string("/var/lib/plenora/server.db");
        QTest::newRow("relative file") << std::string("server.db") << Reading::SqliteFile << std::string("server.db");
        QTest::newRow("file with '=' behind a folder")
            << std::string("./a=b.db") << Reading::SqliteFile << std::string("./a=b.db");
        QTest::newRow("Windows path") << std::string("C:\\Plenora\\server.db") << Reading::SqliteFile
                                      << std::string("C:\\Plenora\\server.db");
        QTest::newRow("URI with user and password")
            << std::string("postgresql://plenora:s3cret@db.example:5432/plenora") << Reading::Postgresql
            << std::string("postgresql://plenora:***@db.example:5432/plenora");
        QTest::newRow("short scheme, password in the query")
            << std::string("postgres://plenora@db/plenora?password=s3cret&sslmode=disable") << Reading::Postgresql
            << std::string("postgres://plenora@db/plenora?password=***&sslmode=disable");
        QTest::newRow("password with a '?' and a percent-encoded '@'")
            << std::string("postgresql://plenora:s3c?r%40et@db/plenora") << Reading::Postgresql
            << std::string("postgresql://plenora:***@db/plenora");
        QTest::newRow("percent-encoded parameter name")
            << std::string("postgresql://db/plenora?p%61ssword=s3cret") << Reading::Postgresql
            << std::string("postgresql://db/plenora?p%61ssword=***");
        QTest::newRow("URI without user") << std::string("postgresql://db/plenora") << Reading::Postgresql
                                          << std::string("postgresql://db/plenora");
        QTest::newRow("key/value string")
            << std::string("host=db.example dbname=plenora password=s3cret user=plenora") << Reading::Postgresql
            << std::string("host=db.example dbname=plenora password=*** user=plenora");
        QTest::newRow("key/value, quoted password with spaces")
            << std::string("host=db password = 's3 cret' dbname=plenora") << Reading::Postgresql
            << std::string("host=db password = *** dbname=plenora");
        QTest::newRow("key/value, quoted password with an escaped quote")
            << std::string("password='s3c\\'ret' host=db") << Reading::Postgresql
            << std::string("password=*** host=db");
        QTest::newRow("key/value, escaped space") << std::string("host=db password=s3\\ cret")
                                                  << Reading::Postgresql << std::string("host=db password=***");
        QTest::newRow("key/value without '='") << std::string("host=db password s3cret") << Reading::Refused
                                               << std::string();
        QTest::newRow("key/value, unknown keyword") << std::string("hots=db password=s3cret") << Reading::Refused
                                                    << std::string();
        QTest::newRow("key/value, unclosed quote") << std::string("host=db password='s3cret") << Reading::Refused
                                                   << std::string();
        QTest::newRow("URI, unknown parameter")
            << std::string("postgresql://plenora:s3cret@db/plenora?passwrd=s3cret") << Reading::Refused
            << std::string();
        QTest::newRow("URI with one slash") << std::string("postgresql:/plenora:s3cret@db") << Reading::Refused
                                            << std::string();
        QTest::newRow("another engine's URI") << std::string("mysql://plenora:s3cret@db/plenora")
                                              << Reading::Refused << std::string();
    }

    void locationsAreReadAndShownWithoutTheirPassword()
    {
        QFETCH(std::string, text);
        QFETCH(Reading, reading);
        QFETCH(std::string, shown);
        std::string error;
        const auto location = StoreLocation::parse(text, error);
        if (reading == Reading::Refused) {
            QVERIFY(!location);
            QVERIFY(!error.empty());
            QVERIFY2(error.find("s3") == std::string::npos, error.c_str());
            return;
        }
        QVERIFY2(location, error.c_str());
        QCOMPARE(location->isPostgresql(), reading == Reading::Postgresql);
        QCOMPARE(location->display(), shown);
    }
};

QTEST_GUILESS_MAIN(ServerStoreLocationTest)
#include "server_store_location_test.moc"
