#include "providers/settings_provider.h"
#include "providers/splash_settings_cache.h"
#include "screens/splash/splash_view_model.h"
#include "support/registry_fixture.h"
#include "support/sqlite_file.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

// The splash screen's copy of the settings row's dark-mode flag, over a real local store.
class SplashSettingsCacheTest : public QObject {
    Q_OBJECT

private:
    static QString copyPath(const RegistryFixture& store)
    {
        return QDir(store.context.adapters().dataDir).filePath(QStringLiteral("plenora_splash.ini"));
    }

    // What a later start finds beside the store.
    static std::optional<bool> atNextStart(const RegistryFixture& store)
    {
        return SplashSettingsCache(store.context.adapters().dataDir).darkMode();
    }

    // A store whose row carries `dark`, written behind the application's back (as an older
    // version left it: no copy beside it).
    static void seedRow(RegistryFixture& store, bool dark)
    {
        QVERIFY_OK(readProvider(store.context.databaseProvider()));
        SqliteFile::execute(store.databasePath(),
                            {QStringLiteral("INSERT INTO AppSettings VALUES (1, 1, 2, 3, 4, 5, NULL, NULL, NULL, "
                                            "'white', NULL, 'Inter', 'fr', %1, 'rounded', 'normal', 1)")
                                 .arg(dark ? 1 : 0)});
    }

    static void write(AppContext& context, const AppSettings& settings)
    {
        DbSettings::AppSettingsNotifier* notifier = context.appSettingsNotifierProvider();
        notifier->updateSettings(settings);
        QVERIFY(QTest::qWaitFor([&] { return !notifier->busy(); }, 5000));
        QVERIFY(!notifier->failed());
    }

private slots:
    void withoutAStoreTheDefaultRowsFlagIsKnown()
    {
        RegistryFixture store;
        // A copy left behind by a store since removed counts for nothing.
        QDir().mkpath(store.context.adapters().dataDir);
        QSettings stale(copyPath(store), QSettings::IniFormat);
        stale.setValue(QStringLiteral("darkMode"), QStringLiteral("true"));
        stale.sync();

        QCOMPARE(atNextStart(store), std::optional<bool>(AppSettings::defaultSettings().isDarkMode));

        // The splash screen shows at once and leaves the store uncreated.
        auto splash = store.viewModel<SplashViewModel>();
        QVERIFY(splash->settingsLoaded());
        QCOMPARE(splash->darkMode(), AppSettings::defaultSettings().isDarkMode);
        RegistryFixture::settle();
        QVERIFY(!QFile::exists(store.databasePath()));
    }

    void anUpgradedStoreIsReadOnceThenItsFlagIsKnown_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark row") << true;
        QTest::newRow("light row") << false;
    }

    void anUpgradedStoreIsReadOnceThenItsFlagIsKnown()
    {
        QFETCH(bool, dark);
        RegistryFixture earlier;
        seedRow(earlier, dark);
        QCOMPARE(atNextStart(earlier), std::nullopt);
        const QString dataFolder = earlier.context.adapters().dataDir;

        {
            // First start after the upgrade: the splash screen reads the row.
            RegistryFixture first(RegistryFixture::Setup{.dataFolder = dataFolder});
            auto splash = first.viewModel<SplashViewModel>();
            QVERIFY(!splash->settingsLoaded());
            QTRY_VERIFY(splash->settingsLoaded());
            QCOMPARE(splash->darkMode(), dark);
        }

        // The next start knows the flag without opening the store.
        RegistryFixture next(RegistryFixture::Setup{.dataFolder = dataFolder});
        QCOMPARE(atNextStart(next), std::optional<bool>(dark));
        auto splash = next.viewModel<SplashViewModel>();
        QVERIFY(splash->settingsLoaded());
        QCOMPARE(splash->darkMode(), dark);
        RegistryFixture::settle();
        QCOMPARE(next.context.databaseProvider()->status(), AsyncProviderBase::Status::Idle);
    }

    void aChangedRowDropsTheCopyUntilItIsReadAgain()
    {
        RegistryFixture store;
        AppContext& context = store.context;
        const AppSettings current = readProvider(context.dbAppSettingsProvider()).value().value();
        QCOMPARE(atNextStart(store), std::optional<bool>(false));

        AppSettings dark = current;
        dark.isDarkMode = true;
        write(context, dark);
        // Quitting now, the next start would read the row itself.
        QCOMPARE(atNextStart(store), std::nullopt);
        QVERIFY(readProvider(context.dbAppSettingsProvider()).value()->isDarkMode);
        QCOMPARE(atNextStart(store), std::optional<bool>(true));

        // An import replaces the tables behind the provider: the same.
        SqliteFile::execute(store.databasePath(), {"UPDATE AppSettings SET isDarkMode = 0"});
        context.databaseProvider()->invalidate();
        QCOMPARE(atNextStart(store), std::nullopt);
        QVERIFY(!readProvider(context.dbAppSettingsProvider()).value()->isDarkMode);
        QCOMPARE(atNextStart(store), std::optional<bool>(false));
    }

    void anUnreadableStoreKeepsNoCopy()
    {
        RegistryFixture store;
        QVERIFY(QDir().mkpath(store.databasePath())); // a folder where the file should be

        QVERIFY(!readProvider(store.context.dbAppSettingsProvider()).ok());

        QCOMPARE(atNextStart(store), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(SplashSettingsCacheTest)
#include "splash_settings_cache_test.moc"
