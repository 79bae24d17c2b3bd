/*
 * Checks that the language is read from the preference store at start, changed through
 * LocaleNotifier and seen alike by the translation service, the language state and the lookup.
 * Each test builds a Start, which is a whole AppContext over a store the test can keep, so a
 * second Start on the same store plays the next run of the program. Some tests call loadLanguage()
 * first, as start-up does, while others show that asking for the locale provider is enough. A
 * change is stored before it is applied, so a refused write leaves everything as it was.
 */
#include "app/app_context.h"
#include "core/async_provider.h"
#include "platform/memory_preference_store.h"
#include "providers/locale_notifier.h"
#include "providers/translation_lookup.h"
#include "services/translation_service.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A registry over one preference store that outlives it, as a fresh start of the program.
struct Start {
    // The helper is static because it runs while the context is still being constructed and no
    // other member may be used yet.
    explicit Start(std::shared_ptr<MemoryPreferenceStore> store) : context(adapters(std::move(store))) {}

    static PlatformAdapters adapters(std::shared_ptr<MemoryPreferenceStore> store)
    {
        PlatformAdapters adapters;
        adapters.preferences = std::move(store);
        adapters.clock = std::make_shared<ManualClock>();
        return adapters;
    }

    // The start-up step that precedes the first page.
    void loadLanguage()
    {
        // The callback sets a local variable by reference and the check follows directly, so
        // loading has to finish before read() returns.
        bool loaded = false;
        context.translationServiceProvider()->read(nullptr, [&](const Result<void>& r) { loaded = r.ok(); });
        QVERIFY(loaded);
    }

    AppContext context;
};

std::shared_ptr<MemoryPreferenceStore> storeWithLocale(std::optional<PreferenceStore::Value> locale)
{
    auto store = std::make_shared<MemoryPreferenceStore>();
    // Without a locale the key stays absent, which is a different case from a key that holds an
    // unusable value.
    if (locale)
        store->seed(u"plenora_locale"_s, *locale);
    return store;
}

} // namespace

class TranslationProviderTest : public QObject {
    Q_OBJECT

private slots:
    void startUpAppliesTheStoredLanguage_data()
    {
        QTest::addColumn<std::optional<PreferenceStore::Value>>("stored");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("nothing stored") << std::optional<PreferenceStore::Value>() << u"fr"_s << u"Annuler"_s;
        QTest::newRow("english stored")
            << std::optional<PreferenceStore::Value>(u"en"_s) << u"en"_s << u"Cancel"_s;
        // The code and the texts part ways here: de remains the current language, while the words
        // come from the French table.
        QTest::newRow("code without table kept as is")
            << std::optional<PreferenceStore::Value>(u"de"_s) << u"de"_s << u"Annuler"_s;
        // An integer under the key is treated like a missing entry and gives French.
        QTest::newRow("entry that is not a text")
            << std::optional<PreferenceStore::Value>(qint64(2)) << u"fr"_s << u"Annuler"_s;
    }

    void startUpAppliesTheStoredLanguage()
    {
        QFETCH(std::optional<PreferenceStore::Value>, stored);
        QFETCH(QString, language);
        QFETCH(QString, cancel);

        Start start(storeWithLocale(stored));
        // Only the start-up step has run when the service is checked. Asking for the locale
        // provider earlier would hide a service that was not loaded yet, since that provider loads
        // the language too.
        start.loadLanguage();
        // The first page is drawn before anything watches the language state.
        QCOMPARE(start.context.translationService().currentLanguage(), language);
        QCOMPARE(start.context.translationService().t(u"cancel"), cancel);

        QCOMPARE(start.context.localeProvider()->state(), language);
        QCOMPARE(start.context.translationsProvider()->language(), language);
        // The second argument matches neither expected word, so it cannot be mistaken for a
        // translation.
        QCOMPARE(start.context.translationsProvider()->t(u"cancel", u"x"_s), cancel);
    }

    void theLanguageStateLoadsTheStoredLanguageByItself()
    {
        Start start(storeWithLocale(u"en"_s));
        // There is no loadLanguage() here, and this call is what triggers the loading. It has to
        // stay ahead of the check on the service.
        QCOMPARE(start.context.localeProvider()->state(), u"en"_s);
        QCOMPARE(start.context.translationService().currentLanguage(), u"en"_s);
    }

    void setLocaleStoresAndAppliesTogether()
    {
        auto store = storeWithLocale(std::nullopt);
        {
            // The inner block destroys the first context before the second one is built, so only
            // the store can carry the language across.
            Start start(store);
            start.loadLanguage();
            LocaleNotifier* locale = start.context.localeProvider();
            TranslationLookup* lookup = start.context.translationsProvider();

            QStringList seenInListener;
            connect(locale, &LocaleNotifier::stateChanged, lookup, [&](const QString& previous, const QString& next) {
                // The service has already switched when the state is published.
                seenInListener << previous << next << lookup->t(u"cancel");
            });
            QSignalSpy lookupChanged(lookup, &TranslationLookup::languageChanged);

            QVERIFY(locale->setLocale(u"en"_s).ok());
            QCOMPARE(store->getString(u"plenora_locale"_s).value(), std::optional<QString>(u"en"_s));
            // The three entries are the old code, the new code and the word looked up inside the
            // slot. Annuler in third place would mean that the state was published before the
            // service switched.
            QCOMPARE(seenInListener, (QStringList{u"fr"_s, u"en"_s, u"Cancel"_s}));
            QCOMPARE(lookupChanged.count(), 1);
            QCOMPARE(locale->state(), u"en"_s);
            QCOMPARE(start.context.translationService().t(u"language_settings"), u"Language Settings"_s);
        }
        Start later(store);
        later.loadLanguage();
        QCOMPARE(later.context.translationService().t(u"cancel"), u"Cancel"_s);
        QCOMPARE(later.context.localeProvider()->state(), u"en"_s);
    }

    void setLocaleWithTheCurrentCodeWritesAgainAndChangesNothing()
    {
        auto store = storeWithLocale(u"en"_s);
        Start start(store);
        LocaleNotifier* locale = start.context.localeProvider();
        QSignalSpy changed(locale, &LocaleNotifier::stateChanged);
        QSignalSpy lookupChanged(start.context.translationsProvider(), &TranslationLookup::languageChanged);

        QVERIFY(locale->setLocale(u"en"_s).ok());
        // The seed is not counted, so this single write comes from setLocale(). Choosing the
        // current language stores it again but signals nothing.
        QCOMPARE(store->writeCount(), 1);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(lookupChanged.count(), 0);
    }

    void aRefusedWriteLeavesTheLanguageUnchanged()
    {
        auto store = storeWithLocale(u"fr"_s);
        Start start(store);
        LocaleNotifier* locale = start.context.localeProvider();
        QSignalSpy changed(locale, &LocaleNotifier::stateChanged);
        // Set after the providers exist, so the stored fr is loaded normally and only the change
        // is refused.
        store->setFailWrites(true);

        const Result<void> result = locale->setLocale(u"en"_s);
        QVERIFY(!result.ok());
        QVERIFY(!result.error().isEmpty());
        // State, service, signal and store are checked one by one, because a partial change would
        // leave the pages in one language and the next start in another.
        QCOMPARE(locale->state(), u"fr"_s);
        QCOMPARE(start.context.translationService().currentLanguage(), u"fr"_s);
        QCOMPARE(start.context.translationService().t(u"cancel"), u"Annuler"_s);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(store->getString(u"plenora_locale"_s).value(), std::optional<QString>(u"fr"_s));
    }
};

// Nothing here draws, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TranslationProviderTest)
#include "translation_provider_test.moc"
