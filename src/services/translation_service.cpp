/*
 * Serves the interface texts in the languages of a table built into the program. Keys are found
 * through a hash table computed at compile time, which gives a row number; the language chosen by
 * setCurrentLanguage() then picks the column of that row. The tables are constant, so the only
 * state a lookup shares with the rest of the class is m_table. The strings returned from the
 * tables point straight at the literals instead of copying them, and both forms of t() differ only
 * in what they give for a key that is not there.
 */
#include "services/translation_service.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// One language on offer. Its index in kLanguages is also its index in each TranslationRow::text,
// so moving a row here means moving every text with it.
struct LanguageRow {
    // Compared exactly, case included, in setCurrentLanguage(): "en" matches, "EN" and "en-GB" do
    // not.
    std::u16string_view code;
    std::u16string_view name;
    // Two regional indicator symbols, which fonts draw as one flag. Each lies outside the 16-bit
    // range and takes a surrogate pair, so a flag is four UTF-16 units long.
    std::u16string_view flag;
};

// The order of this list is the order of the text columns below; French comes first and is
// the table of every code that has none.
constexpr std::array<LanguageRow, 2> kLanguages{{
    {u"fr", u"Français", u"\U0001F1EB\U0001F1F7"},
    {u"en", u"English", u"\U0001F1EC\U0001F1E7"},
}};

// One key with its text in each language. The array grows with kLanguages, and a row given fewer
// texts still compiles: the ones left out are empty views, which t() returns as empty strings, not
// as French.
struct TranslationRow {
    std::u16string_view key;
    std::array<std::u16string_view, kLanguages.size()> text;
};

// A new row needs kKeyCount raised with it. Too many rows for the count do not compile; too few
// leave rows with an empty key at the end, and two of those already fail the uniqueness check
// below. Placeholders such as %1 and {name} are returned as they stand for the caller to fill in,
// so the texts of one row must hold the same ones in both languages. Row order does not affect
// lookups, only the order keys() gives.
constexpr std::array<TranslationRow, TranslationService::kKeyCount> kRows{{
    {u"app_name", {u"Plenora", u"Plenora"}},
    {u"loading", {u"Chargement...", u"Loading..."}},
    {u"error", {u"Erreur", u"Error"}},
    {u"success", {u"Succès", u"Success"}},
    {u"cancel", {u"Annuler", u"Cancel"}},
    {u"confirm", {u"Confirmer", u"Confirm"}},
    {u"save", {u"Enregistrer", u"Save"}},
    {u"delete", {u"Supprimer", u"Delete"}},
    {u"edit", {u"Modifier", u"Edit"}},
    {u"create", {u"Créer", u"Create"}},
    {u"close", {u"Fermer", u"Close"}},
    {u"yes", {u"Oui", u"Yes"}},
    {u"no", {u"Non", u"No"}},
    {u"retry", {u"Réessayer", u"Retry"}},
    {u"offline_banner", {u"Hors ligne — données du %1 à %2", u"Offline — data from %1 at %2"}},
    {u"offline", {u"Hors ligne", u"Offline"}},
    {u"pending_changes_one", {u"%1 modification en attente", u"%1 pending change"}},
    {u"pending_changes_many", {u"%1 modifications en attente", u"%1 pending changes"}},
    {u"pending_changes_title", {u"Modifications en attente", u"Pending changes"}},
    {u"pending_changes_empty", {u"Aucune modification en attente", u"No pending changes"}},
    {u"refused_changes_title", {u"Modifications non appliquées", u"Changes not applied"}},
    {u"refused_changes_count", {u"%1 non appliquée(s)", u"%1 not applied"}},
    {u"dismiss", {u"Ignorer", u"Dismiss"}},
    {u"change_create", {u"Création : %1", u"Created: %1"}},
    {u"change_update", {u"Modification : %1", u"Edited: %1"}},
    {u"change_delete", {u"Suppression : %1", u"Deleted: %1"}},
    {u"change_complete", {u"Terminé : %1", u"Completed: %1"}},
    {u"change_reopen", {u"Réouverture : %1", u"Reopened: %1"}},
    {u"refresh", {u"Actualiser", u"Refresh"}},
    {u"home", {u"Accueil", u"Home"}},
    {u"dashboard", {u"Tableau de bord", u"Dashboard"}},
    {u"dashboard_title", {u"Tableau de bord", u"Dashboard"}},
    {u"projects", {u"Projets", u"Projects"}},
    {u"projects_title", {u"Mes Projets", u"My Projects"}},
    {u"calendar", {u"Calendrier", u"Calendar"}},
    {u"reports", {u"Rapports", u"Reports"}},
    {u"settings", {u"Paramètres", u"Settings"}},
    {u"theme_settings", {u"Thème", u"Theme"}},
    {u"my_data", {u"Mes données", u"My data"}},
    {u"translations", {u"Traductions", u"Translations"}},
    {u"access_code", {u"Code d'accès", u"Access code"}},
    {u"login", {u"Connexion", u"Login"}},
    {u"register", {u"Inscription", u"Register"}},
    {u"logout", {u"Déconnexion", u"Logout"}},
    {u"email", {u"Email", u"Email"}},
    {u"password", {u"Mot de passe", u"Password"}},
    {u"confirm_password", {u"Confirmer le mot de passe", u"Confirm password"}},
    {u"username", {u"Nom d'utilisateur", u"Username"}},
    {u"forgot_password", {u"Mot de passe oublié ?", u"Forgot password?"}},
    {u"no_account", {u"Pas encore de compte ?", u"Don't have an account?"}},
    {u"have_account", {u"Déjà un compte ?", u"Already have an account?"}},
    {u"sign_up", {u"S'inscrire", u"Sign up"}},
    {u"sign_in", {u"Se connecter", u"Sign in"}},
    {u"enter_access_code", {u"Entrez votre code d'accès", u"Enter your access code"}},
    {u"access_code_hint", {u"Minimum 4 caractères", u"At least 4 characters"}},
    {u"invalid_code", {u"Code incorrect", u"Incorrect code"}},
    {u"code_required", {u"Veuillez saisir votre code", u"Please enter your code"}},
    {u"new_project", {u"Nouveau projet", u"New project"}},
    {u"project_name", {u"Nom du projet", u"Project name"}},
    {u"project_description", {u"Description du projet", u"Project description"}},
    {u"project_color", {u"Couleur du projet", u"Project color"}},
    {u"project_type", {u"Type de projet", u"Project type"}},
    {u"no_projects", {u"Aucun projet", u"No projects"}},
    {u"create_first_project", {u"Créez votre premier projet pour commencer", u"Create your first project to get started"}},
    {u"delete_project", {u"Supprimer le projet", u"Delete project"}},
    {u"delete_project_confirm", {u"Voulez-vous vraiment supprimer \"{name}\" ?", u"Do you really want to delete \"{name}\"?"}},
    {u"project_deleted", {u"Projet supprimé", u"Project deleted"}},
    {u"project_created", {u"Projet créé avec succès", u"Project created"}},
    {u"project_updated", {u"Projet modifié", u"Project updated"}},
    {u"type_general", {u"Général", u"General"}},
    {u"type_personnel", {u"Personnel", u"Personal"}},
    {u"type_professionnel", {u"Professionnel", u"Professional"}},
    {u"type_formation", {u"Formation", u"Training"}},
    {u"type_developpement", {u"Développement", u"Development"}},
    {u"type_marketing", {u"Marketing", u"Marketing"}},
    {u"type_finance", {u"Finance", u"Finance"}},
    {u"type_autre", {u"Autre", u"Other"}},
    {u"actions", {u"Actions", u"Actions"}},
    {u"new_action", {u"Nouvelle action", u"New action"}},
    {u"action_name", {u"Nom de l'action", u"Action name"}},
    {u"no_actions", {u"Aucune action", u"No actions"}},
    {u"delete_action", {u"Supprimer l'action", u"Delete action"}},
    {u"sub_actions", {u"Sous-actions", u"Sub-actions"}},
    {u"new_sub_action", {u"Nouvelle sous-action", u"New sub-action"}},
    {u"sub_action_name", {u"Nom de la sous-action", u"Sub-action name"}},
    {u"no_sub_actions", {u"Aucune sous-action", u"No sub-actions"}},
    {u"delete_sub_action", {u"Supprimer la sous-action", u"Delete sub-action"}},
    {u"tasks", {u"Tâches", u"Tasks"}},
    {u"new_task", {u"Nouvelle tâche", u"New task"}},
    {u"task_name", {u"Nom de la tâche", u"Task name"}},
    {u"task_description", {u"Description de la tâche", u"Task description"}},
    {u"due_date", {u"Date d'échéance", u"Due date"}},
    {u"no_tasks", {u"Aucune tâche", u"No tasks"}},
    {u"delete_task", {u"Supprimer la tâche", u"Delete task"}},
    {u"complete_task", {u"Terminer la tâche", u"Complete task"}},
    {u"uncomplete_task", {u"Rouvrir la tâche", u"Reopen task"}},
    {u"task_completed", {u"Tâche terminée !", u"Task completed!"}},
    {u"task_reopened", {u"Tâche réouverte", u"Task reopened"}},
    {u"overdue", {u"En retard", u"Overdue"}},
    {u"upcoming", {u"À venir", u"Upcoming"}},
    {u"status_pending", {u"En attente", u"Pending"}},
    {u"status_in_progress", {u"En cours", u"In progress"}},
    {u"status_completed", {u"Terminé", u"Completed"}},
    {u"status_overdue", {u"En retard", u"Overdue"}},
    {u"total_projects", {u"Projets", u"Projects"}},
    {u"total_tasks", {u"Tâches", u"Tasks"}},
    {u"pending_tasks", {u"En attente", u"Pending"}},
    {u"overdue_tasks", {u"En retard", u"Overdue"}},
    {u"completed_tasks", {u"Terminées", u"Completed"}},
    {u"progress", {u"Progression", u"Progress"}},
    {u"overall_progress", {u"Progression globale", u"Overall progress"}},
    {u"recent_projects", {u"Projets récents", u"Recent projects"}},
    {u"upcoming_tasks", {u"Tâches à venir", u"Upcoming tasks"}},
    {u"no_upcoming_tasks", {u"Aucune tâche à venir", u"No upcoming tasks"}},
    {u"select_date", {u"Sélectionnez une date", u"Select a date"}},
    {u"previous_month", {u"Mois précédent", u"Previous month"}},
    {u"next_month", {u"Mois suivant", u"Next month"}},
    {u"no_tasks_this_day", {u"Aucune tâche ce jour", u"No tasks on this day"}},
    {u"search", {u"Rechercher", u"Search"}},
    {u"search_project_hint", {u"Rechercher un projet...", u"Search a project..."}},
    {u"no_results", {u"Aucun résultat", u"No results"}},
    {u"try_other_search", {u"Essayez une autre recherche", u"Try another search"}},
    {u"sort_by", {u"Trier par", u"Sort by"}},
    {u"sort_by_date", {u"Date", u"Date"}},
    {u"sort_by_name", {u"Nom", u"Name"}},
    {u"sort_by_progress", {u"Progression", u"Progress"}},
    {u"hello", {u"Bonjour", u"Hello"}},
    {u"welcome", {u"Bienvenue", u"Welcome"}},
    {u"see_all", {u"Voir tout", u"See all"}},
    {u"load_error", {u"Erreur de chargement", u"Loading error"}},
    {u"connection_error", {u"Erreur de connexion", u"Connection error"}},
    {u"save_error", {u"Erreur lors de l'enregistrement", u"Error while saving"}},
    {u"delete_error", {u"Erreur lors de la suppression", u"Error while deleting"}},
    {u"operation_success", {u"Opération réussie", u"Operation successful"}},
    {u"language_settings", {u"Paramètres de langue", u"Language Settings"}},
    {u"language_settings_desc", {u"Choisissez la langue d'affichage de l'application", u"Choose the display language of the application"}},
    {u"language_change_info", {u"Le changement de langue prend effet immédiatement sur toute l'application.", u"Language change takes effect immediately across the entire application."}},
    {u"appearance", {u"Apparence", u"Appearance"}},
    {u"theme_desc", {u"Personnalisez l'apparence de votre application", u"Customize the appearance of your application"}},
    {u"dark_mode", {u"Mode sombre", u"Dark mode"}},
    {u"dark_mode_on", {u"Activé", u"Enabled"}},
    {u"dark_mode_off", {u"Désactivé", u"Disabled"}},
    {u"light", {u"Clair", u"Light"}},
    {u"dark", {u"Sombre", u"Dark"}},
    {u"primary_color", {u"Couleur principale", u"Primary color"}},
    {u"language", {u"Langue", u"Language"}},
    {u"security", {u"Sécurité", u"Security"}},
    {u"security_desc", {u"Gérez votre code d'accès", u"Manage your access code"}},
    {u"auto_lock", {u"Verrouillage automatique", u"Auto-lock"}},
    {u"auto_lock_desc", {u"Délai d'inactivité", u"Inactivity timeout"}},
    {u"reset_defaults", {u"Réinitialiser aux valeurs par défaut", u"Reset to defaults"}},
    {u"settings_reset", {u"Paramètres réinitialisés", u"Settings reset"}},
    {u"my_profile", {u"Mon Profil", u"My Profile"}},
    {u"my_account", {u"Mon compte", u"My Account"}},
    {u"profile_desc", {u"Gérez vos informations personnelles et votre sécurité", u"Manage your personal information and security"}},
    {u"change", {u"Modifier", u"Change"}},
    {u"change_code", {u"Changer le code d'accès", u"Change access code"}},
    {u"current_code", {u"Code actuel", u"Current code"}},
    {u"new_code", {u"Nouveau code", u"New code"}},
    {u"confirm_code", {u"Confirmer le nouveau code", u"Confirm new code"}},
    {u"account_active", {u"Compte actif", u"Active account"}},
    {u"reports_analytics", {u"Rapports et Analytiques", u"Reports & Analytics"}},
    {u"reports_desc", {u"Vue d'ensemble de vos projets et tâches", u"Overview of your projects and tasks"}},
    {u"completion_rate", {u"Taux de complétion", u"Completion rate"}},
    {u"progress_by_project", {u"Progression par Projet", u"Progress by Project"}},
    {u"task_volume", {u"Volume de Tâches", u"Task Volume"}},
    {u"create_project_hint", {u"Créez votre premier projet pour voir les statistiques", u"Create your first project to see statistics"}},
    {u"execution_levels", {u"Niveaux d'exécution", u"Execution Levels"}},
    {u"show_password", {u"Afficher le mot de passe", u"Show password"}},
    {u"hide_password", {u"Masquer le mot de passe", u"Hide password"}},
    {u"server_line", {u"Serveur : %1", u"Server: %1"}},
    {u"server_address", {u"Adresse du serveur", u"Server address"}},
    {u"server_address_desc", {u"L'adresse de votre serveur Plenora, en http ou https.", u"The address of your Plenora server, over http or https."}},
    {u"server_address_invalid", {u"Adresse invalide : attendu http://hôte:port ou https://hôte", u"Invalid address: expected http://host:port or https://host"}},
    {u"server_unreachable", {u"Serveur injoignable. Vous pouvez tout de même enregistrer cette adresse.", u"Server unreachable. You can still save this address."}},
    {u"server_not_plenora", {u"Cette adresse ne répond pas comme un serveur Plenora.", u"This address does not answer like a Plenora server."}},
    {u"server_checking", {u"Vérification du serveur…", u"Checking the server…"}},
    {u"save_anyway", {u"Enregistrer quand même", u"Save anyway"}},
    {u"server_change_logs_out", {u"Changer de serveur vous déconnecte de votre compte.", u"Changing the server signs you out of your account."}},
    {u"server_saved", {u"Adresse du serveur enregistrée", u"Server address saved"}},
    {u"lock", {u"Verrouiller", u"Lock"}},
    {u"disconnect", {u"Déconnexion", u"Disconnect"}},
    {u"session_expired", {u"Votre session a expiré. Veuillez vous reconnecter.",
                          u"Your session has expired. Please sign in again."}},
    {u"logout_options", {u"Que souhaitez-vous faire ?", u"What would you like to do?"}},
}};

// A QString over static text: no allocation, and copies share nothing that needs counting.
QString staticText(std::u16string_view text)
{
    // fromRawData() keeps the pointer and does not copy, so the characters must outlive every
    // QString made here. The literals in the tables last as long as the program; a view of a
    // temporary buffer would dangle. The cast works because a QChar is one 16-bit unit, like
    // char16_t. Changing such a string makes Qt copy it first, so the table itself is not written
    // to.
    return QString::fromRawData(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

QStringView view(std::u16string_view text)
{
    // Same lifetime rule as staticText(), but without building a QString, which suits comparisons
    // and the key list.
    return QStringView(text.data(), qsizetype(text.size()));
}

// Key lookup: an open-addressing table (linear probing) over the rows, laid out at compile
// time, so a lookup is one FNV-1a pass over the key and, almost always, one comparison.
constexpr std::uint32_t hashKey(const char16_t* key, std::size_t size)
{
    std::uint32_t hash = 2166136261u;
    // With no characters the loop is skipped and the starting value is returned: 2166136261 & 511
    // gives slot 453 for an empty key.
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= key[i];
        hash *= 16777619u;
    }
    return hash;
}

// Must stay a power of two, because `& (kSlotCount - 1)` stands in for the remainder, and must
// stay above the number of rows: the filling and the search both stop at an empty slot, and in a
// full table a search for an unknown key would not end. The wasted slots keep runs of neighbours
// short.
constexpr std::size_t kSlotCount = 512; // a power of two, about three times the key count
// Row numbers start at 0, so -1 cannot be mistaken for one. The signed 16-bit type leaves room for
// rows up to 32,767.
constexpr std::int16_t kEmptySlot = -1;

// Maps a slot to a row number. Each row goes into the slot its hash names or, when that one is
// taken, the next free one. If rows 10 and 40 both hash to 511, row 10 takes 511 and row 40 tries
// (511 + 1) & 511 = 0.
constexpr std::array<std::int16_t, kSlotCount> kSlots = [] {
    std::array<std::int16_t, kSlotCount> table{};
    // Needed because the array starts out as zeros, and 0 would read as the first row in every
    // slot.
    table.fill(kEmptySlot);
    for (std::size_t row = 0; row < kRows.size(); ++row) {
        const std::u16string_view key = kRows[row].key;
        std::size_t slot = hashKey(key.data(), key.size()) & (kSlotCount - 1);
        while (table[slot] != kEmptySlot)
            slot = (slot + 1) & (kSlotCount - 1);
        table[slot] = std::int16_t(row);
    }
    return table;
}();

// Compares every pair of rows, which is affordable since it runs in the compiler and not in the
// program. Without the check a repeated key would get a second slot further along, findRow() would
// stop at the first, and the later row's texts would never be shown.
constexpr bool keysAreUnique()
{
    for (std::size_t a = 0; a < kRows.size(); ++a) {
        for (std::size_t b = a + 1; b < kRows.size(); ++b) {
            if (kRows[a].key == kRows[b].key)
                return false;
        }
    }
    return true;
}
static_assert(keysAreUnique(), "a translation key appears twice");

// The row of `key`, or -1.
int findRow(QStringView key)
{
    // The view need not end with a null character, so the length travels with the pointer
    // everywhere below.
    const char16_t* data = key.utf16();
    const std::size_t size = std::size_t(key.size());
    std::size_t slot = hashKey(data, size) & (kSlotCount - 1);
    // Follows the same path as the filling of kSlots. An empty slot proves the key absent, since
    // the filling would have used that slot for it; this holds because nothing is removed from the
    // table.
    for (std::int16_t row = kSlots[slot]; row != kEmptySlot; row = kSlots[slot]) {
        const std::u16string_view candidate = kRows[std::size_t(row)].key;
        // Different keys can share a slot, so the text itself has to match. Checking the size
        // first keeps memcmp within both buffers and tells "delete" from "delete_task".
        if (candidate.size() == size && std::memcmp(candidate.data(), data, size * sizeof(char16_t)) == 0)
            return row;
        slot = (slot + 1) & (kSlotCount - 1);
    }
    return -1;
}

} // namespace

// Starts on the first language, the one setCurrentLanguage() also falls back to.
TranslationService::TranslationService() : m_currentLanguage(staticText(kLanguages[0].code)) {}

void TranslationService::setCurrentLanguage(const QString& code)
{
    // Kept as given even when no table has this code: after "de" the current language is "de"
    // while the texts are French.
    m_currentLanguage = code;
    // Reset before the search, otherwise going from "en" to a code without a table would leave the
    // texts in English.
    m_table = 0;
    for (int table = 0; table < int(kLanguages.size()); ++table) {
        if (code == view(kLanguages[table].code))
            m_table = table;
    }
}

// An unknown key comes back as its own text, so a missing entry shows on screen as, say,
// "foo_bar". That text is copied, since the caller's buffer may not last.
QString TranslationService::t(QStringView key) const
{
    const int row = findRow(key);
    return row < 0 ? key.toString() : staticText(kRows[std::size_t(row)].text[m_table]);
}

// `fallback` stands in for an unknown key only; a key with a row gives that row's text in the
// current language, even an empty one.
QString TranslationService::t(QStringView key, const QString& fallback) const
{
    const int row = findRow(key);
    return row < 0 ? fallback : staticText(kRows[std::size_t(row)].text[m_table]);
}

// In the order of kLanguages. Each name is written in its own language, so it does not change with
// the current one.
QList<LanguageOption> TranslationService::availableLanguages()
{
    QList<LanguageOption> languages;
    languages.reserve(qsizetype(kLanguages.size()));
    for (const LanguageRow& language : kLanguages)
        languages.append({staticText(language.code), staticText(language.name), staticText(language.flag)});
    return languages;
}

// In the order of kRows, not of the hash slots. The views point into the literals, so they stay
// valid after the list is gone.
QList<QStringView> TranslationService::keys()
{
    QList<QStringView> keys;
    keys.reserve(qsizetype(kRows.size()));
    for (const TranslationRow& row : kRows)
        keys.append(view(row.key));
    return keys;
}
