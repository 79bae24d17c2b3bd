/*
 * Checks how the settings notifier loads its state from a preference store and writes the lock
 * delay back. The tests run on an in-memory store: they seed it, build the notifier, then call
 * settle() so that the pending load can run, because the state still holds the defaults right
 * after construction. Seeding has to come before settle(), or the load misses the values.
 * Notifiers and assertions share one store object, which lets a test compare what is shown with
 * what is stored.
 */
#include "platform/memory_preference_store.h"
#include "providers/app_settings_prefs_provider.h"
#include "providers/theme_provider.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

using PrefsSettings::AppSettingsNotifier;
using PrefsSettings::AppSettingsState;

namespace {
using Value = PreferenceStore::Value;

const QString kLockTimeout = QStringLiteral("plenora_lock_timeout_minutes");

// The settings state takes six of these keys; the rest are other values stored beside them. The
// six differ from the defaults, for example 45 minutes against 20 and "en" against "fr", so a load
// that silently did nothing would be noticed.
void seedEveryKey(MemoryPreferenceStore& store)
{
    store.seed(QStringLiteral("plenora_primary_color"), Value(qint64(0xFFE91E63)));
    store.seed(QStringLiteral("plenora_secondary_color"), Value(qint64(0xFF36B37E)));
    store.seed(QStringLiteral("plenora_accent_color"), Value(qint64(0xFFFFAB00)));
    store.seed(QStringLiteral("plenora_app_bar_color"), Value(qint64(0xFF9C27B0)));
    store.seed(QStringLiteral("plenora_card_color"), Value(qint64(0xFFFAFAFA)));
    store.seed(QStringLiteral("plenora_font_family"), Value(QStringLiteral("Inter")));
    store.seed(QStringLiteral("plenora_is_dark_mode"), Value(true));
    store.seed(QStringLiteral("plenora_card_style"), Value(QStringLiteral("elevated")));
    store.seed(QStringLiteral("plenora_element_size"), Value(QStringLiteral("large")));
    store.seed(QStringLiteral("plenora_zuvo_mode"), Value(false));
    store.seed(QStringLiteral("plenora_login_bg_image"), Value(QStringLiteral("C:/fond.png")));
    store.seed(QStringLiteral("plenora_background_image_path"), Value(QStringLiteral("C:/fond-app.png")));
    store.seed(QStringLiteral("plenora_logo_path"), Value(QStringLiteral("C:/logo.png")));
    store.seed(QStringLiteral("plenora_login_logo_variant"), Value(QStringLiteral("white")));
    store.seed(QStringLiteral("plenora_display_username"), Value(QStringLiteral("Awa")));
    store.seed(QStringLiteral("plenora_locale"), Value(QStringLiteral("en")));
    store.seed(kLockTimeout, Value(qint64(45)));
}

// Expected result of loading seedEveryKey(). The two must change together, or the comparisons of
// the loaded state fail.
AppSettingsState everyKeyState()
{
    AppSettingsState state;
    state.backgroundImagePath = QStringLiteral("C:/fond-app.png");
    state.logoPath = QStringLiteral("C:/logo.png");
    state.loginLogoVariant = QStringLiteral("white");
    state.displayUsername = QStringLiteral("Awa");
    state.locale = QStringLiteral("en");
    state.lockTimeoutMinutes = 45;
    return state;
}

void settle()
{
    // One pass over the pending events, without waiting: work that needed a timer or another
    // thread may not be finished when this returns.
    QCoreApplication::processEvents();
}
} // namespace

class AppSettingsPrefsProviderTest : public QObject {
    Q_OBJECT

private slots:
    void emptyStoreGivesTheDefaults()
    {
        auto store = std::make_shared<MemoryPreferenceStore>();
        AppSettingsNotifier notifier(store);
        settle();
        const AppSettingsState& state = notifier.state();
        QVERIFY(!state.backgroundImagePath && !state.logoPath);
        QCOMPARE(state.loginLogoVariant, QStringLiteral("black"));
        QVERIFY(!state.displayUsername);
        QCOMPARE(state.locale, QStringLiteral("fr"));
        QCOMPARE(state.lockTimeoutMinutes, 20);
    }

    void everyKeyIsLoadedAfterCreationInOneStep()
    {
        auto store = std::make_shared<MemoryPreferenceStore>();
        seedEveryKey(*store);
        AppSettingsNotifier notifier(store);
        int published = 0;
        // On a mismatch QCOMPARE leaves just the lambda, though the failure is still recorded. The
        // counter goes up first, so the check after settle() sees the true number of emissions.
        connect(&notifier, &AppSettingsNotifier::stateChanged, this,
                [&](const AppSettingsState& previous, const AppSettingsState& next) {
                    ++published;
                    QCOMPARE(previous, AppSettingsState());
                    QCOMPARE(next, everyKeyState());
                });

        QCOMPARE(notifier.state(), AppSettingsState());
        settle();
        QCOMPARE(notifier.state(), everyKeyState());
        QCOMPARE(published, 1);
    }

    void wrongTypedValueKeepsTheDefaultsAndTheStore_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<Value>("wrongValue");
        QTest::newRow("lock timeout as text") << kLockTimeout << Value(QStringLiteral("45"));
        QTest::newRow("locale as flag") << QStringLiteral("plenora_locale") << Value(true);
        // This key has no field in the settings state, yet a wrong type in it also leaves the
        // whole state at its defaults.
        QTest::newRow("appearance colour as text") << QStringLiteral("plenora_card_color") << Value(QStringLiteral("blanc"));
    }

    void wrongTypedValueKeepsTheDefaultsAndTheStore()
    {
        QFETCH(QString, key);
        QFETCH(Value, wrongValue);
        auto store = std::make_shared<MemoryPreferenceStore>();
        seedEveryKey(*store);
        // Seeding again replaces the valid value from seedEveryKey() and leaves the other sixteen
        // keys correct.
        store->seed(key, wrongValue);
        AppSettingsNotifier notifier(store);
        settle();
        // The load is all or nothing: with just the lock timeout stored as text, the valid locale
        // "en" is dropped too and the state shows "fr".
        QCOMPARE(notifier.state(), AppSettingsState());
        // Seeding does not count as a write. Zero here, with the key still present below, means
        // that the load left the bad entry in place.
        QCOMPARE(store->writeCount(), 0);
        QVERIFY(store->contains(key));
    }

    void setLockTimeoutStoresThenShows_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::newRow("45 minutes") << 45;
        // A negative value is accepted and stored as it is.
        QTest::newRow("never") << -1;
        // 72 × 60 = 4320 minutes.
        QTest::newRow("72 hours") << 4320;
    }

    void setLockTimeoutStoresThenShows()
    {
        QFETCH(int, minutes);
        auto store = std::make_shared<MemoryPreferenceStore>();
        AppSettingsNotifier notifier(store);
        settle();
        // Stays empty if no signal arrives, so the comparison below fails in that case.
        std::optional<qint64> storedWhenPublished;
        // Reads the store from inside the signal. If publishing came first, the key would still be
        // absent at this point.
        connect(&notifier, &AppSettingsNotifier::stateChanged, this,
                [&] { storedWhenPublished = store->getInt(kLockTimeout).value(); });

        QVERIFY(notifier.setLockTimeout(minutes));

        QCOMPARE(notifier.state().lockTimeoutMinutes, minutes);
        QCOMPARE(storedWhenPublished, std::optional<qint64>(minutes)); // written before it is shown
        // Defaults apart from the delay, to show that the setter touches no other field.
        AppSettingsState expected;
        expected.lockTimeoutMinutes = minutes;
        QCOMPARE(notifier.state(), expected);
    }

    void refusedLockTimeoutKeepsThePreviousDelay()
    {
        auto store = std::make_shared<MemoryPreferenceStore>();
        store->seed(kLockTimeout, Value(qint64(45)));
        AppSettingsNotifier notifier(store);
        settle();
        // Switched on after the load, so that 45 is already shown when the write fails.
        store->setFailWrites(true);

        QVERIFY(!notifier.setLockTimeout(5));
        QCOMPARE(notifier.state().lockTimeoutMinutes, 45);
        QCOMPARE(store->getInt(kLockTimeout).value(), std::optional<qint64>(45));
    }

    void appearanceResetLeavesTheSettingsAlone()
    {
        auto store = std::make_shared<MemoryPreferenceStore>();
        seedEveryKey(*store);
        AppSettingsNotifier settings(store);
        ThemeNotifier theme(store);
        settle();

        theme.resetToDefaults();

        // The lock delay and the other settings keys stay stored.
        QCOMPARE(settings.state(), everyKeyState());
        QCOMPARE(store->getInt(kLockTimeout).value(), std::optional<qint64>(45));
        // The first notifier could still hold old values in memory. A second one loads from the
        // store and so shows that the reset kept the six settings keys there.
        AppSettingsNotifier reloaded(store);
        settle();
        QCOMPARE(reloaded.state(), everyKeyState());
    }
};

// No GUI is needed, but settle() needs the event queue of a QCoreApplication. The .moc include
// below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(AppSettingsPrefsProviderTest)
#include "app_settings_prefs_provider_test.moc"
