#include "shell/shell_pages.h"

#include <QVariantMap>

namespace {

const ShellPages::Text kHome{"home", "Accueil"};
const ShellPages::Text kSettings{"settings", "Paramètres"};
const QList<ShellPages::Text> kGroups{{"dashboard", "Tableau de bord"}, kSettings};

} // namespace

const QList<ShellPages::Entry>& ShellPages::pages()
{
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

QVariantList ShellPages::entries() const
{
    QVariantList list;
    for (int index = 0; index < count(); ++index) {
        const Entry& page = pages().at(index);
        list.append(QVariantMap{
            {QStringLiteral("index"), index},
            {QStringLiteral("group"), page.group},
            {QStringLiteral("icon"), QString::fromLatin1(page.icon)},
            {QStringLiteral("key"), QString::fromLatin1(page.label.key)},
            {QStringLiteral("fallback"), QString::fromUtf8(page.label.fallback)},
            {QStringLiteral("route"), static_cast<int>(page.route)},
        });
    }
    return list;
}

QVariantList ShellPages::groups() const
{
    QVariantList list;
    for (const Text& group : kGroups) {
        list.append(QVariantMap{{QStringLiteral("captionKey"), QString::fromLatin1(group.key)},
                                {QStringLiteral("captionFallback"), QString::fromUtf8(group.fallback)}});
    }
    return list;
}
