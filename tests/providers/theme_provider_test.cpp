/*
 * Checks the theme chain from stored preferences to the colours that pages read. Tests seed an
 * in-memory store, build a ThemeNotifier on it and usually call settle(), because loading is
 * deferred to the event loop; a ThemeDataProvider on top turns the notifier's state into colours.
 * Changes go the other way: a setter publishes the new state first and writes it to the store
 * afterwards. StateLog and signal spies count the publications, so they are attached before the
 * step under test. The last test reads the same objects from QML through the registry.
 */
#include "core/theme/contrast.h"
#include "core/theme/dynamic_scheme.h"
#include "platform/memory_preference_store.h"
#include "providers/app_settings_prefs_provider.h"
#include "providers/theme_data_provider.h"
#include "providers/theme_provider.h"
#include "support/registry_fixture.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <memory>

// Refers to the statically linked QML plugin so that the linker keeps it; `import Plenora` in the
// QML test depends on it.
Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

namespace {
using Value = PreferenceStore::Value;

const QString kPrimary = QStringLiteral("plenora_primary_color");
const QString kDark = QStringLiteral("plenora_is_dark_mode");

// The same eleven keys that seedAppearance writes. The reset test expects each of them to be gone,
// so a key added there belongs here too, or its removal goes unchecked.
const QStringList kAppearanceKeys = {
    kPrimary,
    QStringLiteral("plenora_secondary_color"),
    QStringLiteral("plenora_accent_color"),
    QStringLiteral("plenora_app_bar_color"),
    QStringLiteral("plenora_card_color"),
    QStringLiteral("plenora_font_family"),
    kDark,
    QStringLiteral("plenora_card_style"),
    QStringLiteral("plenora_element_size"),
    QStringLiteral("plenora_zuvo_mode"),
    QStringLiteral("plenora_login_bg_image"),
};

// Keys that a reset has to leave alone. The background image path and the logo belong here, while
// the login background image belongs to the appearance above.
const QStringList kOtherKeys = {
    QStringLiteral("plenora_background_image_path"), QStringLiteral("plenora_logo_path"),
    QStringLiteral("plenora_login_logo_variant"),    QStringLiteral("plenora_display_username"),
    QStringLiteral("plenora_locale"),                QStringLiteral("plenora_lock_timeout_minutes"),
};

// A full stored appearance that differs from the defaults in every field.
void seedAppearance(MemoryPreferenceStore& store)
{
    // Colours are stored as positive 64-bit ARGB integers: 0xFFE91E63 is 4293467747, which does
    // not fit a signed 32-bit integer.
    store.seed(kPrimary, Value(qint64(0xFFE91E63)));
    store.seed(QStringLiteral("plenora_secondary_color"), Value(qint64(0xFF36B37E)));
    store.seed(QStringLiteral("plenora_accent_color"), Value(qint64(0xFFFFAB00)));
    store.seed(QStringLiteral("plenora_app_bar_color"), Value(qint64(0xFF9C27B0)));
    // The one translucent colour of the set, so a loader that dropped or forced the alpha byte
    // would fail the comparison with seededAppearance.
    store.seed(QStringLiteral("plenora_card_color"), Value(qint64(0x80FAFAFA)));
    store.seed(QStringLiteral("plenora_font_family"), Value(QStringLiteral("Inter")));
    store.seed(kDark, Value(true));
    store.seed(QStringLiteral("plenora_card_style"), Value(QStringLiteral("sharp")));
    store.seed(QStringLiteral("plenora_element_size"), Value(QStringLiteral("compact")));
    store.seed(QStringLiteral("plenora_zuvo_mode"), Value(false));
    store.seed(QStringLiteral("plenora_login_bg_image"), Value(QStringLiteral("C:/fond.png")));
}

// A colour at `alpha` over `backdrop`, as a pale band of it draws.
QColor over(const QColor& backdrop, const QColor& colour, double alpha)
{
    // A linear blend for each channel: at alpha 0.1, a backdrop channel of 1.0 under a colour
    // channel of 0.0 gives 0.9. The result is opaque, and the alpha held by either input is
    // ignored.
    return QColor::fromRgbF(backdrop.redF() * (1 - alpha) + colour.redF() * alpha,
                            backdrop.greenF() * (1 - alpha) + colour.greenF() * alpha,
                            backdrop.blueF() * (1 - alpha) + colour.blueF() * alpha);
}

// Text on a message band of `tint` (10 %) over `backdrop`, coloured as the band colours it.
std::pair<QColor, QColor> onBand(const ThemeDataProvider& theme, const QColor& tint, const QColor& backdrop)
{
    // The band is blended first because the text is adjusted against the colour really behind it,
    // not against the pure tint or the bare backdrop.
    const QColor band = over(backdrop, tint, 0.1);
    return {theme.withContrast(tint, band), band};
}

// White on a filled button of `tint`, filled as the button fills it.
std::pair<QColor, QColor> whiteOn(const ThemeDataProvider& theme, const QColor& tint)
{
    // The roles are swapped compared with onBand: the text stays white and the fill is what
    // withContrast adjusts.
    return {Qt::white, theme.withContrast(tint, Qt::white)};
}

// fromRgb takes no alpha and gives an opaque colour, so six digits suffice; the fromRgba calls
// elsewhere need the leading FF.
const QColor kImportOrange = QColor::fromRgb(0xFF9800);
const QColor kAmber = QColor::fromRgb(0xF59E0B);

// The colours are a function and not values because they depend on a theme that exists only while
// a test runs. Lambdas without captures convert to this plain pointer.
struct TextPair {
    const char* name;
    std::pair<QColor, QColor> (*colours)(const ThemeDataProvider&);
};

// Rows are addressed by their index, and textPairsReachAA_data walks the whole array, so a pair
// added here is tested in both brightnesses without further change.
const TextPair kTextPairs[] = {
    {"import warning on its orange band", [](const ThemeDataProvider& t) { return onBand(t, kImportOrange, t.cardColor()); }},
    {"unreachable server on its amber band",
     [](const ThemeDataProvider& t) { return onBand(t, t.statusPending(), t.popupSurface()); }},
    {"profile error on its band", [](const ThemeDataProvider& t) { return onBand(t, t.failure(), t.cardColor()); }},
    {"profile success on its band", [](const ThemeDataProvider& t) { return onBand(t, t.success(), t.cardColor()); }},
    {"white on an amber filled button", [](const ThemeDataProvider& t) { return whiteOn(t, kAmber); }},
    {"white on the pending amber", [](const ThemeDataProvider& t) { return whiteOn(t, t.statusPending()); }},
    {"white on the orange 'Continuer'", [](const ThemeDataProvider& t) { return whiteOn(t, kImportOrange); }},
    {"white on the filled button colour", [](const ThemeDataProvider& t) { return whiteOn(t, t.filledButtonColor()); }},
    {"outlined orange button text",
     [](const ThemeDataProvider& t) { return std::pair{t.withContrast(kImportOrange, t.surface()), t.surface()}; }},
    {"field error under a field", [](const ThemeDataProvider& t) { return std::pair{t.error(), t.surface()}; }},
    {"tooltip", [](const ThemeDataProvider& t) { return std::pair{t.onSurface(), t.popupSurface()}; }},
};

// The state that loading the values of seedAppearance must give, field by field. The two functions
// have to change together.
AppTheme seededAppearance()
{
    AppTheme theme;
    theme.primaryColorValue = 0xFFE91E63;
    theme.secondaryColorValue = 0xFF36B37E;
    theme.accentColorValue = 0xFFFFAB00;
    theme.appBarColorValue = 0xFF9C27B0;
    theme.cardColorValue = 0x80FAFAFA;
    theme.fontFamily = QStringLiteral("Inter");
    theme.isDarkMode = true;
    theme.cardStyle = QStringLiteral("sharp");
    theme.elementSize = QStringLiteral("compact");
    theme.isZuvoLikeMode = false;
    theme.loginBackgroundImagePath = QStringLiteral("C:/fond.png");
    return theme;
}

// Records every published state change of a holder.
struct StateLog {
    // Both lists grow together, so entry i of `previous` and entry i of `next` describe the same
    // change.
    QList<AppTheme> previous;
    QList<AppTheme> next;

    explicit StateLog(ThemeNotifier& notifier)
    {
        // The connection lasts as long as the notifier and holds `this`, so a log must stay at its
        // address while the notifier can still publish.
        QObject::connect(&notifier, &ThemeNotifier::stateChanged, &notifier,
                         [this](const AppTheme& before, const AppTheme& after) {
                             previous << before;
                             next << after;
                         });
    }
};

// The value stored under `key`, whatever its type.
std::optional<Value> storedValue(const PreferenceStore& store, const QString& key)
{
    // Tries one typed getter after another, since the caller does not know the type. Each result
    // has two layers: ok() tells whether the read worked, and the optional inside tells whether
    // there is a value; hence the double dereference. A key that no getter can read gives nullopt.
    if (const auto text = store.getString(key); text.ok() && *text)
        return Value(**text);
    if (const auto flag = store.getBool(key); flag.ok() && *flag)
        return Value(**flag);
    if (const auto number = store.getInt(key); number.ok() && *number)
        return Value(**number);
    return std::nullopt;
}

// Lets the holder's deferred loading run.
void settle()
{
    // Handles the events already pending and returns. It does not wait for time to pass, so
    // animated changes need the QTRY macros instead.
    QCoreApplication::processEvents();
}
} // namespace

class ThemeProviderTest : public QObject {
    Q_OBJECT

private slots:
    void emptyStoreGivesTheDefaultTheme()
    {
        auto store = std::make_shared<MemoryPreferenceStore>();
        ThemeNotifier notifier(store);
        // Attached before the loading runs, so that even a publication of an unchanged default
        // theme would be counted.
        StateLog log(notifier);
        settle();
        QCOMPARE(notifier.state(), AppTheme::defaultTheme());
        QVERIFY(log.next.isEmpty());
        QCOMPARE(store->writeCount(), 0);
    }

    void storedAppearanceArrivesAfterCreationInOneStep()
    {
        auto store = std::make_shared<MemoryPreferenceStore>();
        seedAppearance(*store);
        ThemeNotifier notifier(store);
        StateLog log(notifier);

        QCOMPARE(notifier.state(), AppTheme::defaultTheme()); // the creator does not wait
        settle();
        QCOMPARE(notifier.state(), seededAppearance());
        // Eleven stored values give one publication: an observer does not see a theme that is half
        // default and half stored.
        QCOMPARE(log.next.size(), 1);
        QCOMPARE(log.previous.first(), AppTheme::defaultTheme());
        QCOMPARE(log.next.first(), seededAppearance());
    }

    void wrongTypedValueKeepsTheDefaultsAndTheStore_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<Value>("wrongValue");
        QTest::newRow("colour stored as text") << kPrimary << Value(QStringLiteral("0xFFE91E63"));
        QTest::newRow("flag stored as text") << kDark << Value(QStringLiteral("true"));
        QTest::newRow("text stored as integer") << QStringLiteral("plenora_font_family") << Value(qint64(3));
        // The key that seedAppearance writes last. A loader that applied values as it read them
        // could have taken the ten good ones before meeting this one.
        QTest::newRow("last key stored as flag") << QStringLiteral("plenora_login_bg_image") << Value(true);
    }

    void wrongTypedValueKeepsTheDefaultsAndTheStore()
    {
        QFETCH(QString, key);
        QFETCH(Value, wrongValue);
        auto store = std::make_shared<MemoryPreferenceStore>();
        seedAppearance(*store);
        // Replaces one good value and leaves the other ten valid. The expected state is still the
        // complete default theme, so one value of the wrong type discards the whole stored
        // appearance and not just its own field.
        store->seed(key, wrongValue);
        ThemeNotifier notifier(store);
        StateLog log(notifier);
        settle();

        QCOMPARE(notifier.state(), AppTheme::defaultTheme());
        QVERIFY(log.next.isEmpty());
        QCOMPARE(store->writeCount(), 0);
        // The unreadable value must still be there with its own type: loading neither repairs nor
        // removes it.
        QCOMPARE(storedValue(*store, key), std::optional<Value>(wrongValue));
    }

    void setPrimaryColorPublishesThenStores()
    {
        auto store = std::make_shared<MemoryPreferenceStore>();
        ThemeNotifier notifier(store);
        StateLog log(notifier);
        std::optional<qint64> storedWhenPublished;
        // Reads the store from inside the signal. An empty optional means the key was not yet
        // written at that moment; it is also the variable's initial value, so the log's count of
        // one is what shows that the signal fired.
        connect(&notifier, &ThemeNotifier::stateChanged, this,
                [&] { storedWhenPublished = store->getInt(kPrimary).value(); });

        notifier.setPrimaryColor(QColor::fromRgba(0xFF36B37E));

        QCOMPARE(notifier.state().primaryColorValue, 0xFF36B37Eu);
        QCOMPARE(log.next.size(), 1);
        QCOMPARE(log.previous.first().primaryColorValue, 0xFF0052CCu);
        QCOMPARE(storedWhenPublished, std::optional<qint64>()); // the state changes first
        // 0xFF36B37E written as a decimal number: the stored form is the unsigned ARGB value, not
        // a negative 32-bit one.
        QCOMPARE(store->getInt(kPrimary).value(), std::optional<qint64>(4281774974));
        // Compares the whole state, so a setter that disturbed another field would fail here.
        QCOMPARE(notifier.state(), AppTheme::defaultTheme().copyWith(0xFF36B37Eu));

        // Choosing the current colour again stores it again without a new state.
        notifier.setPrimaryColor(QColor::fromRgba(0xFF36B37E));
        QCOMPARE(log.next.size(), 1);
        QCOMPARE(store->writeCount(), 2);
    }

    void toggleDarkModeTwiceReturnsToTheFirstValue()
    {
        auto store = std::make_shared<MemoryPreferenceStore>();
        ThemeNotifier notifier(store);
        StateLog log(notifier);
        settle();

        notifier.toggleDarkMode();
        QVERIFY(notifier.state().isDarkMode);
        QCOMPARE(store->getBool(kDark).value(), std::optional<bool>(true));
        notifier.toggleDarkMode();
        QVERIFY(!notifier.state().isDarkMode);
        // Going back to the default brightness stores an explicit false; the key is not removed as
        // it is by a reset.
        QCOMPARE(store->getBool(kDark).value(), std::optional<bool>(false));
        // One publication for each toggle. Loading added none, because the store was empty.
        QCOMPARE(log.next.size(), 2);
        QCOMPARE(notifier.state(), AppTheme::defaultTheme());

        notifier.setDarkMode(true);
        QVERIFY(notifier.state().isDarkMode);
        QCOMPARE(store->getBool(kDark).value(), std::optional<bool>(true));
    }

    void failedWriteKeepsTheNewState()
    {
        auto store = std::make_shared<MemoryPreferenceStore>();
        ThemeNotifier notifier(store);
        settle();
        // Turned on after the loading is over, so only the two setters below meet the failure.
        store->setFailWrites(true);

        notifier.setDarkMode(true);
        notifier.setPrimaryColor(QColor::fromRgba(0xFFFF5630));

        // The state was published before the write was tried and is not rolled back when the write
        // fails: the screen keeps the choice although the store holds neither key.
        QVERIFY(notifier.state().isDarkMode);
        QCOMPARE(notifier.state().primaryColorValue, 0xFFFF5630u);
        QVERIFY(!store->contains(kDark));
        QVERIFY(!store->contains(kPrimary));
    }

    void resetRemovesOnlyTheAppearanceKeys()
    {
        auto store = std::make_shared<MemoryPreferenceStore>();
        seedAppearance(*store);
        store->seed(QStringLiteral("plenora_background_image_path"), Value(QStringLiteral("C:/fond-app.png")));
        store->seed(QStringLiteral("plenora_logo_path"), Value(QStringLiteral("C:/logo.png")));
        store->seed(QStringLiteral("plenora_login_logo_variant"), Value(QStringLiteral("white")));
        store->seed(QStringLiteral("plenora_display_username"), Value(QStringLiteral("Awa")));
        store->seed(QStringLiteral("plenora_locale"), Value(QStringLiteral("en")));
        store->seed(QStringLiteral("plenora_lock_timeout_minutes"), Value(qint64(45)));
        ThemeNotifier notifier(store);
        StateLog log(notifier);
        settle();
        QCOMPARE(notifier.state(), seededAppearance());

        notifier.resetToDefaults();

        QCOMPARE(notifier.state(), AppTheme::defaultTheme());
        // One publication from loading and one from the reset, though the reset clears eleven
        // keys.
        QCOMPARE(log.next.size(), 2);
        for (const QString& key : kAppearanceKeys)
            QVERIFY2(!store->contains(key), qPrintable(key));
        for (const QString& key : kOtherKeys)
            QVERIFY2(store->contains(key), qPrintable(key));
        // Checks the value too, since a reset that rewrote this key with a default would pass the
        // test for presence.
        QCOMPARE(store->getInt(QStringLiteral("plenora_lock_timeout_minutes")).value(), std::optional<qint64>(45));
    }

    void operationBeforeLoadingIsNotOverwrittenByTheStoredValues()
    {
        auto store = std::make_shared<MemoryPreferenceStore>();
        seedAppearance(*store);
        ThemeNotifier notifier(store);

        // Called before settle(), so the setter must bring in the stored values itself: the other
        // ten fields are already the seeded ones on the next line. The colour chosen equals the
        // default primary, so a setter that compared it with the not yet loaded state would see no
        // change and lose the choice.
        notifier.setPrimaryColor(QColor::fromRgba(0xFF0052CC));
        QCOMPARE(notifier.state(), seededAppearance().copyWith(0xFF0052CCu));
        settle();
        // The deferred loading has had its turn by now and must not bring back the stored
        // 0xFFE91E63.
        QCOMPARE(notifier.state(), seededAppearance().copyWith(0xFF0052CCu));
    }

    void themeDataFollowsTheAppearance()
    {
        auto store = std::make_shared<MemoryPreferenceStore>();
        ThemeNotifier notifier(store);
        ThemeDataProvider theme(&notifier);
        // With no duration the shown colours jump to the new theme at once, so the comparisons
        // below need no waiting and `changed` fires a single time.
        theme.setTransitionDuration(0);
        QSignalSpy valueChanged(&theme, &ThemeDataProvider::valueChanged);
        QSignalSpy changed(&theme, &ThemeDataProvider::changed);
        settle();
        QCOMPARE(theme.value(), AppTheme::defaultTheme().toThemeData());

        notifier.setDarkMode(true);

        // The nullopt leaves the primary colour as it is; only the brightness differs from the
        // default.
        const ThemeData expected = AppTheme::defaultTheme().copyWith(std::nullopt, true).toThemeData();
        QCOMPARE(valueChanged.count(), 1);
        QCOMPARE(theme.value(), expected);
        QCOMPARE(theme.shown(), expected);
        QCOMPARE(changed.count(), 1);
        QVERIFY(theme.isDark());
        QCOMPARE(theme.surfaceContainerHigh(), QColor::fromRgba(expected.colorScheme[material::ColorRole::SurfaceContainerHigh]));
        // With the default appearance the card takes its colour from the scheme and therefore
        // follows the brightness.
        QCOMPARE(theme.cardColor(), theme.surfaceContainerHigh());
        QCOMPARE(theme.cardElevation(), 8.0);
        QCOMPARE(theme.secondary(), QColor::fromRgba(0xFF6554C0));
        QCOMPARE(theme.tertiary(), QColor::fromRgba(0xFF00B8D9));
        QCOMPARE(theme.iconColor(), QColor(Qt::white));
    }

    void pageAndPopupRolesFollowDarkMode()
    {
        auto store = std::make_shared<MemoryPreferenceStore>();
        ThemeNotifier notifier(store);
        ThemeDataProvider theme(&notifier);
        theme.setTransitionDuration(0);
        settle();
        QCOMPARE(theme.pageBackground(), QColor(0xFA, 0xFA, 0xFA));
        // In the light theme popups share the surface colour; in the dark one they have a grey of
        // their own, checked below.
        QCOMPARE(theme.popupSurface(), theme.surface());

        notifier.setDarkMode(true);

        QCOMPARE(theme.pageBackground(), QColor(0x12, 0x12, 0x12));
        QCOMPARE(theme.popupSurface(), QColor(0x2C, 0x2C, 0x2E));
    }

    // Text and the colour it stands on, as the pages draw them, in the light and the dark
    // theme: every pair reaches WCAG AA for text (4.5:1). The fixed hues keep their hue and
    // change their tone; `withContrast` is what the pages call.
    void textPairsReachAA_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("pair");
        // Eleven pairs in two brightnesses make 22 rows. The row carries the index, and the test
        // looks up the function with it.
        for (bool dark : {false, true}) {
            for (int pair = 0; pair < int(std::size(kTextPairs)); ++pair)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QString::fromLatin1(kTextPairs[pair].name),
                                                                      dark ? "dark" : "light")))
                    << dark << pair;
        }
    }

    void textPairsReachAA()
    {
        QFETCH(bool, dark);
        QFETCH(int, pair);
        auto store = std::make_shared<MemoryPreferenceStore>();
        // The light rows store an explicit false, so both brightnesses go through loading.
        store->seed(kDark, Value(dark));
        ThemeNotifier notifier(store);
        ThemeDataProvider theme(&notifier);
        theme.setTransitionDuration(0);
        settle();
        // Confirms that the preference was loaded before any ratio is measured; otherwise a dark
        // row could pass on light colours.
        QCOMPARE(theme.isDark(), dark);

        const auto [text, background] = kTextPairs[pair].colours(theme);
        // rgb() leaves out the alpha, so both colours count as opaque. The ratio runs from 1 for
        // equal colours to 21 for black on white.
        const double ratio = material::contrast::ratio(text.rgb(), background.rgb());
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1").arg(text.name(), background.name()).arg(ratio, 0, 'f', 2)));
    }

    void themeChangeIsAnimated()
    {
        auto store = std::make_shared<MemoryPreferenceStore>();
        ThemeNotifier notifier(store);
        ThemeDataProvider theme(&notifier);
        QCOMPARE(theme.transitionDuration(), 200);
        settle();
        // Taken after settle(), so that it is the resting colour and not one from a transition
        // still running.
        const QColor lightSurface = theme.surface();
        QSignalSpy changed(&theme, &ThemeDataProvider::changed);

        notifier.setDarkMode(true);

        const QColor darkSurface = QColor::fromRgba(theme.value().colorScheme[material::ColorRole::Surface]);
        QVERIFY(theme.value().isDark);
        // value() is the target and changes at once, while surface() gives the colour now shown,
        // which has yet to move.
        QCOMPARE(theme.surface(), lightSurface); // nothing moved yet
        // Waits for a colour strictly between the two ends, which proves a gradual change and not
        // a late jump. The limit is twice the 200 ms transition.
        QTRY_VERIFY_WITH_TIMEOUT(theme.surface() != lightSurface && theme.surface() != darkSurface, 400);
        QTRY_COMPARE_WITH_TIMEOUT(theme.surface(), darkSurface, 1000);
        // At least one step on the way and the final one; the exact number depends on timing.
        QVERIFY(changed.count() >= 2);
        QCOMPARE(theme.shown(), theme.value());
    }

    void qmlReadsTheRegistryObjects()
    {
        RegistryFixture registry;
        // Seeded before the providers are first asked for, so that the settings have the value to
        // load.
        registry.preferences->seed(QStringLiteral("plenora_lock_timeout_minutes"), Value(qint64(45)));
        AppContext& context = registry.context;
        context.themeDataProvider()->setTransitionDuration(0);
        QCOMPARE(context.themeProvider(), context.themeProvider());
        QCOMPARE(context.themeDataProvider(), context.themeDataProvider());
        QCOMPARE(context.appSettingsPrefsProvider(), context.appSettingsPrefsProvider());

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Must come before the component is created, since its bindings read Theme, ThemeNotifier
        // and AppSettingsPrefs during creation.
        context.attachTo(&engine);
        QQmlComponent component(&engine);
        // `primaryValue` is a real because a QML int has 32 signed bits, and 0xFF0052CC, or
        // 4278211276, is beyond them.
        component.setData(R"(
            import QtQuick
            import Plenora
            QtObject {
                property color primary: Theme.primary
                property color appBar: Theme.appBarColor
                property real radius: Theme.cardRadius
                property bool dark: ThemeNotifier.state.isDarkMode
                property real primaryValue: ThemeNotifier.state.primaryColorValue
                property int lockTimeout: AppSettingsPrefs.state.lockTimeoutMinutes
                function toggle() { ThemeNotifier.toggleDarkMode() }
                function choose(color) { ThemeNotifier.setPrimaryColor(color) }
            }
        )", QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        settle();

        QCOMPARE(root->property("primary").value<QColor>(), context.themeDataProvider()->primary());
        QCOMPARE(root->property("appBar").value<QColor>(), QColor::fromRgba(0xFF0052CC));
        QCOMPARE(root->property("radius").toDouble(), 24.0);
        QCOMPARE(root->property("primaryValue").toDouble(), 4278211276.0);
        QCOMPARE(root->property("lockTimeout").toInt(), 45);

        QMetaObject::invokeMethod(root.get(), "toggle");
        QVERIFY(context.themeProvider()->state().isDarkMode);
        QCOMPARE(root->property("dark").toBool(), true);
        // A QML function with untyped parameters takes them as QVariant, so the colour is wrapped;
        // an argument passed as QColor would not match the signature.
        QMetaObject::invokeMethod(root.get(), "choose", Q_ARG(QVariant, QVariant::fromValue(QColor(0xFF, 0x56, 0x30))));
        QCOMPARE(context.themeProvider()->state().primaryColorValue, 0xFFFF5630u);
        // The theme's primary is a tone derived from the chosen colour, not the colour itself, so
        // the expected value is computed the same way. The `true` asks for the dark scheme, as
        // toggle() ran just before.
        QCOMPARE(root->property("primary").value<QColor>(),
                 QColor::fromRgba(material::DynamicScheme::tonalSpot(0xFFFF5630, true).argb(material::ColorRole::Primary)));
    }
};

// The Q_OBJECT class is defined in a .cpp, so its generated moc code has to be included after it.
QTEST_MAIN(ThemeProviderTest)
#include "theme_provider_test.moc"
