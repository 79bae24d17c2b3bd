/*
 * Holds the fixed table of shell pages and converts it into the lists of gadgets that QML reads.
 * Table texts are plain C strings; entries() and groups() build fresh QString lists from them on
 * each call.
 */
#include "shell/shell_pages.h"

namespace {

const ShellPages::Text kHome{"home", "Accueil"};
const ShellPages::Text kSettings{"settings", "Paramètres"};
// A page's group number is a position in this list: 0 for the dashboard, 1 for the settings.
const QList<ShellPages::Text> kGroups{{"dashboard", "Tableau de bord"}, kSettings};

} // namespace

const QList<ShellPages::Entry>& ShellPages::pages()
{
    // Row order is the rail order and must match the Page enum. The breadcrumbs run from the home
    // page down to the page itself.
    static const QList<Entry> pages{
        {Routes::Home, "dashboard", {"dashboard", "Tableau de bord"}, "Tableau de bord", {kHome}, 0},
        {Routes::Projects, "folder", {"projects", "Projets"}, "Projets", {kHome, {"projects_title", "Mes Projets"}}, 0},
        {Routes::Calendar, "calendar", {"calendar", "Calendrier"}, "Calendrier", {kHome, {"calendar", "Calendrier"}}, 0},
        {Routes::Reports, "assessment", {"reports", "Rapports"}, "Rapports", {kHome, {"reports", "Rapports"}}, 0},
        {Routes::ThemeSettings, "palette", {"theme_settings", "Thème"}, "Thème",
         {kHome, kSettings, {"theme_settings", "Thème"}}, 1},
        {Routes::DataManagement, "cloud_sync", {"my_data", "Mes données"}, "Mes données", {kHome, kSettings, {"my_data", "Mes données"}}, 1},
        {Routes::Translations, "translate", {"translations", "Traductions"}, "Traductions",
         {kHome, kSettings, {"translations", "Traductions"}}, 1},
        {Routes::Profile, "person", {"my_account", "Mon compte"}, "Mon compte",
         {kHome, kSettings, {"my_profile", "Mon Profil"}}, 1},
    };
    return pages;
}

QList<ShellPageEntry> ShellPages::entries() const
{
    QList<ShellPageEntry> list;
    for (int index = 0; index < count(); ++index) {
        const Entry& page = pages().at(index);
        // The index is the position in the rail and the route is the number in the route table;
        // they differ, as for Calendar with index 2 and route 8. Fallbacks hold accents and so are
        // read as UTF-8.
        list.append({index, page.group, QString::fromLatin1(page.icon), QString::fromLatin1(page.label.key),
                     QString::fromUtf8(page.label.fallback), static_cast<int>(page.route)});
    }
    return list;
}

QList<ShellPageGroup> ShellPages::groups() const
{
    QList<ShellPageGroup> list;
    for (const Text& group : kGroups)
        list.append({QString::fromLatin1(group.key), QString::fromUtf8(group.fallback)});
    return list;
}
