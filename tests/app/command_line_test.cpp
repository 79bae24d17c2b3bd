/*
 * Checks how arguments and an environment value become start-up options, and how the server
 * address is then settled. CommandLine::parse yields an outcome together with options or a text to
 * show, and the precedence test hands the parsed address to a ServerAddressNotifier over an
 * in-memory store, so both halves are tested together. The environment value is passed in as a
 * string, so the process's own variables play no part. The table-driven tests come in pairs: the
 * _data slot fills the rows and the slot of the same name runs once for each.
 */
#include "app/command_line.h"
#include "platform/memory_preference_store.h"
#include "providers/server_address_notifier.h"

#include <QSignalSpy>
#include <QTest>

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    // Where the server address comes from: --server, then PLENORA_SERVER_URL, then the stored
    // preference, then the default.
    void serverAddressPrecedence_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");

        const QString stored = QStringLiteral("https://stored.example.org:8443");
        QTest::newRow("default") << QStringList() << QString() << QString() << "http://127.0.0.1:8080";
        QTest::newRow("stored") << QStringList() << QString() << stored << stored;
        // A bad stored address must not stop the program: parsing still gives Run and the default
        // is used. The same address given as an option is refused, see refusals_data().
        QTest::newRow("stored, not an address") << QStringList() << QString() << "ftp://host"
                                                << "http://127.0.0.1:8080";
        QTest::newRow("environment over stored") << QStringList() << "http://10.1.2.3:9000" << stored
                                                 << "http://10.1.2.3:9000";
        // All three sources are set, so a change in their order shows up here. The trailing slash
        // is also dropped.
        QTest::newRow("option over all") << QStringList{"--server", "https://plenora.example.org/"}
                                         << "http://10.1.2.3:9000" << stored << "https://plenora.example.org";
        QTest::newRow("option with equals") << QStringList{"--server=http://localhost:8081"} << QString() << stored
                                            << "http://localhost:8081";
        // Both trailing slashes go, but the path itself stays part of the address.
        QTest::newRow("path kept") << QStringList{"--server", "https://host/plenora//"} << QString() << QString()
                                   << "https://host/plenora";
    }

    void serverAddressPrecedence()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(QString, stored);
        QFETCH(QString, expected);

        const CommandLine command = CommandLine::parse(QStringList{"plenora"} + arguments, environment);
        QCOMPARE(command.outcome(), CommandLine::Outcome::Run);
        MemoryPreferenceStore preferences;
        // Empty means that nothing was stored, so the key is left out rather than seeded with an
        // empty value.
        if (!stored.isEmpty())
            preferences.seed(ServerAddressNotifier::kPreferenceKey, stored);
        // parse() has already merged option and environment into one optional address; the
        // notifier only chooses between that, the stored one and the default.
        const ServerAddressNotifier server(preferences, command.options().serverUrl);
        QCOMPARE(server.addressText(), expected);
    }

    void aChangedAddressIsStoredAndWinsAtTheNextStart()
    {
        MemoryPreferenceStore preferences;
        ServerAddressNotifier server(preferences, std::nullopt);
        QSignalSpy changes(&server, &ServerAddressNotifier::addressChanged);
        QVERIFY(server.setAddress(QUrl(QStringLiteral("https://new.example.org"))).ok());
        QCOMPARE(changes.count(), 1);
        // A second notifier over the same store plays the next start.
        QCOMPARE(ServerAddressNotifier(preferences, std::nullopt).addressText(),
                 QStringLiteral("https://new.example.org"));

        // Once writing fails, setAddress() must report it and change nothing: the old address
        // stays and the signal count remains 1.
        preferences.setFailWrites(true);
        QVERIFY(!server.setAddress(QUrl(QStringLiteral("http://other:1"))).ok());
        QCOMPARE(server.addressText(), QStringLiteral("https://new.example.org"));
        QCOMPARE(changes.count(), 1);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");

        QTest::newRow("not a web address") << QStringList{"--server", "ftp://host"} << QString();
        QTest::newRow("no host") << QStringList{"--server", "http://"} << QString();
        // Without a scheme this is not accepted as an address.
        QTest::newRow("bad environment") << QStringList() << "127.0.0.1:8080";
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << QString();
        QTest::newRow("missing value") << QStringList{"--data-dir"} << QString();
        QTest::newRow("stray argument") << QStringList{"extra"} << QString();
    }

    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);

        const CommandLine command = CommandLine::parse(QStringList{"plenora"} + arguments, environment);
        QCOMPARE(command.outcome(), CommandLine::Outcome::Fail);
        QVERIFY(!command.text().isEmpty());
    }

    void helpVersionAndFolders()
    {
        const CommandLine help = CommandLine::parse({"plenora", "--help"}, {});
        QCOMPARE(help.outcome(), CommandLine::Outcome::ShowHelp);
        QVERIFY(help.text().contains("--server"));
        // These two options are accepted, as the end of this test shows, but are kept out of the
        // help.
        QVERIFY(!help.text().contains("exit-after-first-frame"));
        QVERIFY(!help.text().contains("report-start-up"));
        QVERIFY(!help.text().contains("<executable_name>"));
        // An information option counts even after another option and its value, while a value that
        // merely contains "help" does not.
        QVERIFY(CommandLine::asksForInformation({"plenora", "--server", "http://h", "-v"}));
        QVERIFY(!CommandLine::asksForInformation({"plenora", "--data-dir", "/tmp/help"}));

        const CommandLine version = CommandLine::parse({"plenora", "--version"}, {});
        QCOMPARE(version.outcome(), CommandLine::Outcome::ShowVersion);
        QVERIFY(version.text().contains(PLENORA_VERSION));

        const CommandLine folders =
            CommandLine::parse({"plenora", "--data-dir", "/tmp/d", "--config-dir", "/tmp/c"}, {});
        QCOMPARE(folders.options().dataDir, QStringLiteral("/tmp/d"));
        QCOMPARE(folders.options().configDir, QStringLiteral("/tmp/c"));
        QCOMPARE(folders.options().startupReport, StartupReport::None);
        QCOMPARE(CommandLine::parse({"plenora", "--exit-after-first-frame"}, {}).options().startupReport,
                 StartupReport::QuitAfterFirstFrame);
        QCOMPARE(CommandLine::parse({"plenora", "--report-start-up"}, {}).options().startupReport,
                 StartupReport::Moments);
    }
};

// No window is needed, so the tests run on a plain QCoreApplication without a display.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
