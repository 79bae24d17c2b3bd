/*
 * Checks which text TranslationService returns for a language, a key and an optional fallback. One
 * table of cases fixes the order of precedence between the language tables, the fallback and the
 * key itself; a second pins French and English texts word for word. Further tests walk the
 * service's own key list and check that certain keys are in no table. Each test that looks up text
 * builds a new service, so a language set in one case cannot leak into the next.
 */
#include "services/translation_service.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// A fallback no table holds, to tell "key missing" from a real translation.
const QString kMissing = u"\x01missing"_s;
}

// Qt Test pairs a slot with the one of the same name ending in _data: that one fills the rows,
// then the test slot runs once per row. Renaming one of a pair means renaming both.
class TranslationServiceTest : public QObject {
    Q_OBJECT

private slots:
    // The rows pin this order: the table of the current language (French if the code has none),
    // then the fallback if one was passed, then the key itself.
    void lookup_data()
    {
        // Values are streamed into a row by position, so the columns must be declared in the order
        // the helper below streams them. Four of them are QString, and swapping two of those would
        // raise no type error, only wrong comparisons.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        // Kept apart from the fallback text because an empty fallback and no fallback give
        // different results: for no_such_key the first yields an empty string, the second
        // "no_such_key".
        QTest::addColumn<bool>("hasFallback");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("expected");

        auto row = [](const char* name, const QString& language, const QString& key, bool hasFallback,
                      const QString& fallback, const QString& expected) {
            QTest::newRow(name) << language << key << hasFallback << fallback << expected;
        };
        // The fallback is in the other language on purpose: had the fallback won over the table,
        // the result would be "Annuler" instead of "Cancel".
        row("english table beats french fallback", u"en"_s, u"cancel"_s, true, u"Annuler"_s, u"Cancel"_s);
        row("code without table uses french", u"de"_s, u"cancel"_s, true, u"Cancel"_s, u"Annuler"_s);
        // "EN" matches no table, so the French text comes back. If codes were compared without
        // regard to case, this would give "Cancel".
        row("codes are case-sensitive", u"EN"_s, u"cancel"_s, false, {}, u"Annuler"_s);
        row("empty code uses french", QString(), u"cancel"_s, false, {}, u"Annuler"_s);
        row("french table beats english fallback", u"fr"_s, u"execution_levels"_s, true, u"Execution Levels"_s,
            u"Niveaux d'exécution"_s);
        row("english table value", u"en"_s, u"execution_levels"_s, true, u"Niveaux"_s, u"Execution Levels"_s);
        // The fallback resembles the table's text but is not equal to it, so the result shows
        // which of the two was used.
        row("table beats differing fallback", u"fr"_s, u"total_tasks"_s, true, u"Total Tâches"_s, u"Tâches"_s);
        row("missing key shows fallback in french", u"fr"_s, u"app_slogan"_s, true,
            u"Gérez vos projets avec efficacité"_s, u"Gérez vos projets avec efficacité"_s);
        // A key missing from the English table does not turn to another language: the fallback
        // comes back as passed, even though it is French.
        row("missing key shows french fallback in english", u"en"_s, u"app_slogan"_s, true,
            u"Gérez vos projets avec efficacité"_s, u"Gérez vos projets avec efficacité"_s);
        row("missing key without fallback is the key", u"en"_s, u"no_such_key"_s, false, {}, u"no_such_key"_s);
        row("empty fallback counts as present", u"fr"_s, u"no_such_key"_s, true, u""_s, u""_s);
        // t() fills in nothing: {name} comes back as written, and replacing it is left to the
        // caller.
        row("placeholder left untouched", u"fr"_s, u"delete_project_confirm"_s, false, {},
            u"Voulez-vous vraiment supprimer \"{name}\" ?"_s);
        row("placeholder left untouched in english", u"en"_s, u"delete_project_confirm"_s, false, {},
            u"Do you really want to delete \"{name}\"?"_s);
        // The tables hold "cancel", not "Cancel". Keys are matched exactly, so the fallback "x" is
        // returned.
        row("key case matters", u"fr"_s, u"Cancel"_s, true, u"x"_s, u"x"_s);
    }

    // Runs one row: sets the language, looks the key up and compares the text.
    void lookup()
    {
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(bool, hasFallback);
        QFETCH(QString, fallback);
        QFETCH(QString, expected);

        TranslationService service;
        service.setCurrentLanguage(language);
        // The call without a fallback has to be made in its own form: passing the row's empty
        // string instead would count as a fallback and return "" rather than the key.
        const QString text = hasFallback ? service.t(key, fallback) : service.t(key);
        QCOMPARE(text, expected);
    }

    // Covers the starting state and repeated switching on one service, which the row-based tests
    // do not do.
    void startsInFrenchAndKeepsAnyCodeUnchanged()
    {
        TranslationService service;
        QCOMPARE(service.currentLanguage(), u"fr"_s);
        QCOMPARE(service.t(u"home", u"Home"_s), u"Accueil"_s);

        // No table exists for this code, yet it is stored as given: the setter neither rejects it
        // nor shortens it to "de". The turn to French happens at lookup and does not show in
        // currentLanguage().
        service.setCurrentLanguage(u"de-DE"_s);
        QCOMPARE(service.currentLanguage(), u"de-DE"_s);
        // Leaving an unknown code must work like any other switch: the next lookup already uses
        // the newly set table.
        service.setCurrentLanguage(u"en"_s);
        QCOMPARE(service.t(u"home"), u"Home"_s);
        service.setCurrentLanguage(u"fr"_s);
        QCOMPARE(service.t(u"home"), u"Accueil"_s);
    }

    // The expected texts are written out here rather than read from the service, so a changed
    // wording in either table fails the row named after its key.
    void fixedTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("french");
        QTest::addColumn<QString>("english");
        // The key doubles as the row name, which newRow() takes as a const char*. The keys are
        // plain ASCII, so fromLatin1() converts them without loss.
        auto row = [](const char* key, const QString& french, const QString& english) {
            QTest::newRow(key) << QString::fromLatin1(key) << french << english;
        };
        // Both languages share this text, so this row alone cannot tell which table answered.
        row("app_name", u"Plenora"_s, u"Plenora"_s);
        row("cancel", u"Annuler"_s, u"Cancel"_s);
        row("save", u"Enregistrer"_s, u"Save"_s);
        row("close", u"Fermer"_s, u"Close"_s);
        row("home", u"Accueil"_s, u"Home"_s);
        row("dashboard", u"Tableau de bord"_s, u"Dashboard"_s);
        row("dashboard_title", u"Tableau de bord"_s, u"Dashboard"_s);
        row("projects", u"Projets"_s, u"Projects"_s);
        row("projects_title", u"Mes Projets"_s, u"My Projects"_s);
        row("calendar", u"Calendrier"_s, u"Calendar"_s);
        row("reports", u"Rapports"_s, u"Reports"_s);
        row("settings", u"Paramètres"_s, u"Settings"_s);
        row("theme_settings", u"Thème"_s, u"Theme"_s);
        row("my_data", u"Mes données"_s, u"My data"_s);
        row("translations", u"Traductions"_s, u"Translations"_s);
        row("access_code", u"Code d'accès"_s, u"Access code"_s);
        row("login", u"Connexion"_s, u"Login"_s);
        row("register", u"Inscription"_s, u"Register"_s);
        row("logout", u"Déconnexion"_s, u"Logout"_s);
        row("password", u"Mot de passe"_s, u"Password"_s);
        row("confirm_password", u"Confirmer le mot de passe"_s, u"Confirm password"_s);
        row("username", u"Nom d'utilisateur"_s, u"Username"_s);
        row("enter_access_code", u"Entrez votre code d'accès"_s, u"Enter your access code"_s);
        row("new_project", u"Nouveau projet"_s, u"New project"_s);
        row("no_projects", u"Aucun projet"_s, u"No projects"_s);
        row("delete_project_confirm", u"Voulez-vous vraiment supprimer \"{name}\" ?"_s, u"Do you really want to delete \"{name}\"?"_s);
        row("tasks", u"Tâches"_s, u"Tasks"_s);
        row("new_task", u"Nouvelle tâche"_s, u"New task"_s);
        // Same texts as "tasks", but a key of its own: each has to be present in both tables.
        row("total_tasks", u"Tâches"_s, u"Tasks"_s);
        row("completed_tasks", u"Terminées"_s, u"Completed"_s);
        row("search_project_hint", u"Rechercher un projet..."_s, u"Search a project..."_s);
        row("hello", u"Bonjour"_s, u"Hello"_s);
        row("language_settings", u"Paramètres de langue"_s, u"Language Settings"_s);
        row("language_settings_desc", u"Choisissez la langue d'affichage de l'application"_s, u"Choose the display language of the application"_s);
        row("language_change_info", u"Le changement de langue prend effet immédiatement sur toute l'application."_s, u"Language change takes effect immediately across the entire application."_s);
        row("appearance", u"Apparence"_s, u"Appearance"_s);
        row("theme_desc", u"Personnalisez l'apparence de votre application"_s, u"Customize the appearance of your application"_s);
        row("dark_mode", u"Mode sombre"_s, u"Dark mode"_s);
        row("dark_mode_on", u"Activé"_s, u"Enabled"_s);
        row("dark_mode_off", u"Désactivé"_s, u"Disabled"_s);
        row("light", u"Clair"_s, u"Light"_s);
        row("dark", u"Sombre"_s, u"Dark"_s);
        row("primary_color", u"Couleur principale"_s, u"Primary color"_s);
        row("language", u"Langue"_s, u"Language"_s);
        row("security", u"Sécurité"_s, u"Security"_s);
        row("security_desc", u"Gérez votre code d'accès"_s, u"Manage your access code"_s);
        row("auto_lock", u"Verrouillage automatique"_s, u"Auto-lock"_s);
        row("auto_lock_desc", u"Délai d'inactivité"_s, u"Inactivity timeout"_s);
        row("reset_defaults", u"Réinitialiser aux valeurs par défaut"_s, u"Reset to defaults"_s);
        row("settings_reset", u"Paramètres réinitialisés"_s, u"Settings reset"_s);
        row("my_profile", u"Mon Profil"_s, u"My Profile"_s);
        row("my_account", u"Mon compte"_s, u"My Account"_s);
        row("profile_desc", u"Gérez vos informations personnelles et votre sécurité"_s, u"Manage your personal information and security"_s);
        row("change", u"Modifier"_s, u"Change"_s);
        row("change_code", u"Changer le code d'accès"_s, u"Change access code"_s);
        row("current_code", u"Code actuel"_s, u"Current code"_s);
        row("new_code", u"Nouveau code"_s, u"New code"_s);
        row("confirm_code", u"Confirmer le nouveau code"_s, u"Confirm new code"_s);
        row("reports_analytics", u"Rapports et Analytiques"_s, u"Reports & Analytics"_s);
        row("reports_desc", u"Vue d'ensemble de vos projets et tâches"_s, u"Overview of your projects and tasks"_s);
        row("completion_rate", u"Taux de complétion"_s, u"Completion rate"_s);
        row("progress_by_project", u"Progression par Projet"_s, u"Progress by Project"_s);
        row("task_volume", u"Volume de Tâches"_s, u"Task Volume"_s);
        row("create_project_hint", u"Créez votre premier projet pour voir les statistiques"_s, u"Create your first project to see statistics"_s);
        row("execution_levels", u"Niveaux d'exécution"_s, u"Execution Levels"_s);
        row("lock", u"Verrouiller"_s, u"Lock"_s);
        // Same French text as "logout", but the English differs ("Disconnect" against "Logout"),
        // so the two keys cannot be merged.
        row("disconnect", u"Déconnexion"_s, u"Disconnect"_s);
        row("logout_options", u"Que souhaitez-vous faire ?"_s, u"What would you like to do?"_s);
    }

    // The French comparison comes before any language is set and so relies on the service starting
    // in French. With kMissing as fallback, a key lost from a table shows up as the marker in the
    // failure output.
    void fixedTexts()
    {
        QFETCH(QString, key);
        QFETCH(QString, french);
        QFETCH(QString, english);
        TranslationService service;
        QCOMPARE(service.t(key, kMissing), french);
        service.setCurrentLanguage(u"en"_s);
        QCOMPARE(service.t(key, kMissing), english);
    }

    // Starts from the service's own key list, so a key added there is checked here even without a
    // row in fixedTexts_data().
    void bothTablesHoldEveryKeyWithAOneLineText()
    {
        const QList<QStringView> keys = TranslationService::keys();
        QCOMPARE(keys.size(), TranslationService::kKeyCount);
        QCOMPARE(keys.first().toString(), u"app_name"_s);
        QCOMPARE(keys.last().toString(), u"logout_options"_s);

        // Lower-case words joined by single underscores: "dark_mode_on" matches, while "Cancel",
        // "dark__mode" and "_save" do not.
        const QRegularExpression keyShape(u"^[a-z]+(_[a-z]+)*$"_s);
        // Shared by both passes. Each key goes in twice, once per language, and counts once, so
        // the final size equals kKeyCount only if the list has no duplicates.
        QSet<QString> seen;
        for (const QString language : {u"fr"_s, u"en"_s}) {
            TranslationService service;
            service.setCurrentLanguage(language);
            for (QStringView key : keys) {
                const QString text = service.t(key, kMissing);
                // An empty text is refused as well as a missing one. The message names language
                // and key because these loops have no row name to tell which entry failed.
                QVERIFY2(text != kMissing && !text.isEmpty(), qPrintable(language + u' ' + key.toString()));
                QVERIFY2(!text.contains(u'\n'), qPrintable(key.toString()));
                QVERIFY2(keyShape.match(key).hasMatch(), qPrintable(key.toString()));
                seen.insert(key.toString());
            }
        }
        QCOMPARE(seen.size(), TranslationService::kKeyCount);
    }

    void keysLeftOutOfTheTablesShowTheirFallback_data()
    {
        QTest::addColumn<QString>("key");
        for (const char* key : {"app_slogan", "choose_language", "continue", "enter_code_to_unlock", "import_data",
                                "language_changed", "project", "sections", "statistics", "subtasks", "task",
                                "unlock", "welcome_back"})
            QTest::newRow(key) << QString::fromLatin1(key);
    }

    // Looks the keys up in the starting language. Several are close to keys the tables do hold,
    // such as "task" beside "tasks" or "language_changed" beside "language_change_info", so a
    // lookup by prefix would fail here.
    void keysLeftOutOfTheTablesShowTheirFallback()
    {
        QFETCH(QString, key);
        TranslationService service;
        QCOMPARE(service.t(key, kMissing), kMissing);
    }

    void availableLanguagesListsFrenchThenEnglish()
    {
        // The lists are compared element by element, so order counts too. Each flag is a pair of
        // regional indicator symbols: F and R for French, G and B for English.
        const QList<LanguageOption> expected{
            {u"fr"_s, u"Français"_s, u"\U0001F1EB\U0001F1F7"_s},
            {u"en"_s, u"English"_s, u"\U0001F1EC\U0001F1E7"_s},
        };
        QCOMPARE(TranslationService::availableLanguages(), expected);
        QCOMPARE(TranslationService::availableLanguages().at(1).flag.size(), 4); // two surrogate pairs
    }
};

// Runs the tests under a QCoreApplication, without a GUI. The .moc include after it is needed
// because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TranslationServiceTest)
#include "translation_service_test.moc"
