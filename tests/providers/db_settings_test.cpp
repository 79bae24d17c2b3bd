/*
 * Checks reading and writing the settings row of the SQLite database through the providers of an
 * AppContext. A read creates the default row when the table is empty; a write goes through the
 * notifier, passes Busy and ends in Done or Failed, and a successful one invalidates the read
 * provider so that the next read reloads. The tests look at the provider value and also query the
 * file, because a cached value could hide a write that did not reach the disk. The tables exist
 * once the store has been opened, so direct SQL comes after a first read.
 */
#include "providers/settings_provider.h"
#include "support/registry_fixture.h"
#include "support/sqlite_file.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using DbSettings::AppSettingsWriteState;
using Status = DbSettings::AppSettingsWriteState::Status;

class DbSettingsTest : public QObject {
    Q_OBJECT

private:
    // Runs one write and returns the statuses it went through.
    QList<Status> update(AppContext& context, const AppSettings& settings)
    {
        DbSettings::AppSettingsNotifier* notifier = context.appSettingsNotifierProvider();
        // Connected before the write starts, otherwise a Busy emitted during updateSettings()
        // would be missed.
        QSignalSpy spy(notifier, &DbSettings::AppSettingsNotifier::stateChanged);
        notifier->updateSettings(settings);
        QList<Status> statuses;
        // After five seconds the empty list goes back to the caller, whose comparison then fails
        // instead of the test hanging.
        if (!QTest::qWaitFor([&] { return !notifier->busy(); }, 5000))
            return statuses;
        // Argument 1 of the signal is the state being entered, so the list reads in order, for
        // example Busy then Done.
        for (const QList<QVariant>& change : spy)
            statuses << change.at(1).value<AppSettingsWriteState>().status;
        return statuses;
    }

private slots:
    void firstReadCreatesTheDefaultRow()
    {
        RegistryFixture store;
        const auto settings = readProvider(store.context.dbAppSettingsProvider());
        QVERIFY_OK(settings);
        QVERIFY(settings.value() == AppSettings::defaultSettings());
        QCOMPARE(settings.value()->primaryColor, 0xFF2196F3);
        // 0xFF2196F3 is 4280391411 in decimal. The colour is stored as a positive number, which
        // does not fit a signed 32-bit integer.
        QCOMPARE(SqliteFile::query(store.databasePath(), "SELECT id, primaryColor, locale FROM AppSettings"),
                 QStringList{"1|4280391411|fr"});
    }

    void storedRowIsYieldedAsItIs()
    {
        RegistryFixture store;
        // Opening the store creates the tables; the INSERT below would otherwise find no
        // AppSettings.
        QVERIFY_OK(readProvider(store.context.databaseProvider()));
        // The values are positional, so a change in the number or order of the columns has to be
        // repeated here.
        SqliteFile::execute(store.databasePath(),
                            {"INSERT INTO AppSettings VALUES (1, 1, 2, 3, 4, 5, NULL, '/logo.png', NULL, 'white', 'Ana', "
                             "'Inter', 'en', 1, 'sharp', 'large', 0)"});

        const auto settings = readProvider(store.context.dbAppSettingsProvider());

        QVERIFY_OK(settings);
        QCOMPARE(settings.value()->username, std::optional<QString>("Ana"));
        QCOMPARE(settings.value()->logoPath, std::optional<QString>("/logo.png"));
        QVERIFY(settings.value()->isDarkMode);
        // Still one row: the read found id 1 and did not add the default row next to it.
        QCOMPARE(SqliteFile::query(store.databasePath(), "SELECT COUNT(*) FROM AppSettings"), QStringList{"1"});
    }

    void updateWritesTheRowAndReloadsEveryReader()
    {
        RegistryFixture store;
        AppContext& context = store.context;
        const AppSettings current = readProvider(context.dbAppSettingsProvider()).value().value();
        // Created after the first read, so it counts just the invalidation caused by the write.
        QSignalSpy invalidated(context.dbAppSettingsProvider(), &AsyncProviderBase::invalidated);

        QCOMPARE(update(context, current.copyWith("en")), (QList<Status>{Status::Busy, Status::Done}));

        QCOMPARE(invalidated.count(), 1);
        QCOMPARE(readProvider(context.dbAppSettingsProvider()).value()->locale, QStringLiteral("en"));
        QCOMPARE(SqliteFile::query(store.databasePath(), "SELECT locale FROM AppSettings"), QStringList{"en"});
    }

    void updateOfAnotherIdChangesNothingAndEndsDone()
    {
        RegistryFixture store;
        AppContext& context = store.context;
        AppSettings other = readProvider(context.dbAppSettingsProvider()).value().value();
        // No row has id 7, so the UPDATE matches nothing. SQLite does not treat that as an error,
        // which is why the write still ends in Done.
        other.id = 7;
        other.isDarkMode = true;

        QCOMPARE(update(context, other), (QList<Status>{Status::Busy, Status::Done}));

        QCOMPARE(SqliteFile::query(store.databasePath(), "SELECT id, isDarkMode FROM AppSettings"), QStringList{"1|0"});
        QVERIFY(!readProvider(context.dbAppSettingsProvider()).value()->isDarkMode);
    }

    void failedUpdateKeepsTheProviderValue()
    {
        RegistryFixture store;
        AppContext& context = store.context;
        const AppSettings current = readProvider(context.dbAppSettingsProvider()).value().value();
        // The trigger aborts updates with its own message and leaves reads alone, so the failure
        // comes from the write itself.
        SqliteFile::execute(store.databasePath(), {"CREATE TRIGGER refuse BEFORE UPDATE ON AppSettings "
                                                   "BEGIN SELECT RAISE(ABORT, 'écriture refusée'); END"});
        QSignalSpy invalidated(context.dbAppSettingsProvider(), &AsyncProviderBase::invalidated);

        QCOMPARE(update(context, current.copyWith("en")), (QList<Status>{Status::Busy, Status::Failed}));

        DbSettings::AppSettingsNotifier* notifier = context.appSettingsNotifierProvider();
        QVERIFY(notifier->failed());
        QVERIFY2(notifier->error().startsWith("Erreur de la base de données locale"), qPrintable(notifier->error()));
        QVERIFY2(notifier->error().contains("écriture refusée"), qPrintable(notifier->error()));
        // A failed write must not invalidate the provider: readers keep the loaded value, which
        // still matches the unchanged row.
        QCOMPARE(invalidated.count(), 0);
        QVERIFY(context.dbAppSettingsProvider()->hasValue());
        QCOMPARE(context.dbAppSettingsProvider()->value()->value().locale, QStringLiteral("fr"));

        // The next successful write clears the failure.
        SqliteFile::execute(store.databasePath(), {"DROP TRIGGER refuse"});
        QCOMPARE(update(context, current.copyWith("en")), (QList<Status>{Status::Busy, Status::Done}));
        QVERIFY(notifier->error().isEmpty());
    }

    void unopenableStoreFailsReadsAndWrites()
    {
        RegistryFixture store;
        QVERIFY(QDir().mkpath(store.databasePath())); // a folder where the file should be
        AppContext& context = store.context;

        const auto settings = readProvider(context.dbAppSettingsProvider());
        QVERIFY(!settings.ok());
        QVERIFY2(settings.error().startsWith("Impossible d'ouvrir la base de données locale"), qPrintable(settings.error()));

        QCOMPARE(update(context, AppSettings::defaultSettings()), (QList<Status>{Status::Busy, Status::Failed}));
        // The write reports the same text as the read, because both fail on opening the database.
        QCOMPARE(context.appSettingsNotifierProvider()->error(), settings.error());
    }
};

QTEST_GUILESS_MAIN(DbSettingsTest)
#include "db_settings_test.moc"
