#include "app/command_line.h"

#include <QTest>

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void serverAddress_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("expected");

        QTest::newRow("default") << QStringList() << QString() << "http://127.0.0.1:8080";
        QTest::newRow("environment") << QStringList() << "http://10.1.2.3:9000" << "http://10.1.2.3:9000";
        QTest::newRow("option wins") << QStringList{"--server", "https://plenora.example.org/"}
                                     << "http://10.1.2.3:9000" << "https://plenora.example.org";
        QTest::newRow("option with equals") << QStringList{"--server=http://localhost:8081"} << QString()
                                            << "http://localhost:8081";
        QTest::newRow("path kept") << QStringList{"--server", "https://host/plenora//"} << QString()
                                   << "https://host/plenora";
    }

    void serverAddress()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(QString, expected);

        const CommandLine command = CommandLine::parse(QStringList{"plenora"} + arguments, environment);
        QCOMPARE(command.outcome(), CommandLine::Outcome::Run);
        QCOMPARE(command.options().serverUrl.toString(), expected);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");

        QTest::newRow("not a web address") << QStringList{"--server", "ftp://host"} << QString();
        QTest::newRow("no host") << QStringList{"--server", "http://"} << QString();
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
        QVERIFY(!help.text().contains("exit-after-first-frame"));
        QVERIFY(!help.text().contains("<executable_name>"));
        QVERIFY(CommandLine::asksForInformation({"plenora", "--server", "http://h", "-v"}));
        QVERIFY(!CommandLine::asksForInformation({"plenora", "--data-dir", "/tmp/help"}));

        const CommandLine version = CommandLine::parse({"plenora", "--version"}, {});
        QCOMPARE(version.outcome(), CommandLine::Outcome::ShowVersion);
        QVERIFY(version.text().contains(PLENORA_VERSION));

        const CommandLine folders =
            CommandLine::parse({"plenora", "--data-dir", "/tmp/d", "--config-dir", "/tmp/c"}, {});
        QCOMPARE(folders.options().dataDir, QStringLiteral("/tmp/d"));
        QCOMPARE(folders.options().configDir, QStringLiteral("/tmp/c"));
        QVERIFY(!folders.options().exitAfterFirstFrame);
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
