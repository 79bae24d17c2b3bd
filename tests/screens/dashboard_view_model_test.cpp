/*
 * Checks how the dashboard view model makes its title and breadcrumbs from three inputs: the page
 * index, the language and the name to greet. No window is needed: the tests call the view model
 * directly and read its texts and signals. A language change goes from the locale notifier through
 * the translation lookup to the view model, which gets that lookup by pointer.
 */
#include "shell/shell_pages.h"
#include "platform/memory_preference_store.h"
#include "providers/locale_notifier.h"
#include "providers/translation_lookup.h"
#include "screens/dashboard/dashboard_view_model.h"
#include "services/translation_service.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The label lookup of the application over an in-memory preference store, in French.
struct Labels {
    MemoryPreferenceStore preferences;
    TranslationService service;
    // Members are built in declared order: the locale takes the preferences and the service, the
    // lookup takes the service and the locale. Moving either one up would hand it objects that are
    // not yet constructed.
    LocaleNotifier locale{preferences, service};
    TranslationLookup lookup{service, locale};
};

} // namespace

class DashboardViewModelTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this with the slot of the same name and runs that slot once for each row, so a
    // new case needs only a new row.
    void textsByIndexAndLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("crumbs");
        QTest::newRow("fr home") << "fr" << 0 << "Tableau de bord" << QStringList{"Accueil"};
        QTest::newRow("fr projects") << "fr" << 1 << "Projets" << QStringList{"Accueil", "Mes Projets"};
        QTest::newRow("fr calendar") << "fr" << 2 << "Calendrier" << QStringList{"Accueil", "Calendrier"};
        QTest::newRow("fr reports") << "fr" << 3 << "Rapports" << QStringList{"Accueil", "Rapports"};
        QTest::newRow("fr theme") << "fr" << 4 << "Thème" << QStringList{"Accueil", "Paramètres", "Thème"};
        QTest::newRow("fr data") << "fr" << 5 << "Mes données" << QStringList{"Accueil", "Paramètres", "Mes données"};
        QTest::newRow("fr translations") << "fr" << 6 << "Traductions" << QStringList{"Accueil", "Paramètres", "Traductions"};
        // The title and the last crumb are separate texts and may differ, as here: "Mon compte"
        // above, "Mon Profil" in the trail.
        QTest::newRow("fr profile") << "fr" << 7 << "Mon compte" << QStringList{"Accueil", "Paramètres", "Mon Profil"};
        QTest::newRow("en home") << "en" << 0 << "Dashboard" << QStringList{"Home"};
        QTest::newRow("en projects keeps French title") << "en" << 1 << "Projets" << QStringList{"Home", "My Projects"};
        QTest::newRow("en data") << "en" << 5 << "Mes données" << QStringList{"Home", "Settings", "My data"};
        QTest::newRow("en profile") << "en" << 7 << "Mon compte" << QStringList{"Home", "Settings", "My Profile"};
    }

    void textsByIndexAndLanguage()
    {
        QFETCH(QString, language);
        QFETCH(int, index);
        QFETCH(QString, title);
        QFETCH(QStringList, crumbs);
        Labels labels;
        // The language is set before the view model exists, so these rows check the texts it
        // starts with. Changing it on a live view model is left to the next test.
        QVERIFY(labels.locale.setLocale(language).ok());
        DashboardViewModel shell({.translations = &labels.lookup});
        shell.select(index);
        QCOMPARE(shell.currentIndex(), index);
        QCOMPARE(shell.title(), title);
        QCOMPARE(shell.breadcrumbs(), crumbs);
    }

    void homeTitleGreetsTheNamedUser()
    {
        Labels labels;
        DashboardViewModel shell({.translations = &labels.lookup});
        QSignalSpy texts(&shell, &DashboardViewModel::textsChanged);
        shell.setGreetingName("Alice");
        QCOMPARE(shell.title(), QStringLiteral("Bonjour, Alice"));
        // One new name gives one signal, so bindings on the title are refreshed once.
        QCOMPARE(texts.count(), 1);
        QVERIFY(labels.locale.setLocale("en").ok());
        QCOMPARE(shell.title(), QStringLiteral("Hello, Alice"));
        // An empty name means nobody to greet, and the plain title of the current language comes
        // back.
        shell.setGreetingName(QString());
        QCOMPARE(shell.title(), QStringLiteral("Dashboard"));
        // The greeting belongs to the home page only.
        shell.setGreetingName("Alice");
        shell.select(ShellPages::Projects);
        QCOMPARE(shell.title(), QStringLiteral("Projets"));
    }

    void reselectingOrSelectingOutOfRangeChangesNothing()
    {
        // Built without any service: the rules on the index do not depend on translations.
        DashboardViewModel shell;
        // Selected before the spies are attached, so this real change is not among the signals
        // they count.
        shell.select(3);
        QSignalSpy index(&shell, &DashboardViewModel::currentIndexChanged);
        QSignalSpy texts(&shell, &DashboardViewModel::textsChanged);
        shell.select(3);
        // Pages run from 0 to 7, so 8 is the first index past the end and -1 the last before the
        // start. Both are ignored, not moved to the nearest page.
        shell.select(8);
        shell.select(-1);
        QCOMPARE(shell.currentIndex(), 3);
        QCOMPARE(index.count(), 0);
        QCOMPARE(texts.count(), 0);
    }
};

// Runs with a core application only, since nothing here draws or needs a display.
QTEST_GUILESS_MAIN(DashboardViewModelTest)
#include "dashboard_view_model_test.moc"
