#include "screens/dashboard/dashboard_view_model.h"

#include "core/service_binder.h"
#include "providers/db_settings_watch.h"
#include "providers/translation_lookup.h"

#include <array>

namespace {

struct Crumb {
    const char* key;
    const char* fallback;
};

struct ShellPage {
    const char* label;
    std::array<Crumb, 3> crumbs;
    int crumbCount;
};

const Crumb kHome{"home", "Accueil"};
const Crumb kSettings{"settings", "Paramètres"};

const std::array<ShellPage, 8> kPages{{
    {"Tableau de bord", {kHome}, 1},
    {"Projets", {kHome, Crumb{"projects_title", "Mes Projets"}}, 2},
    {"Calendrier", {kHome, Crumb{"calendar", "Calendrier"}}, 2},
    {"Rapports", {kHome, Crumb{"reports", "Rapports"}}, 2},
    {"Thème", {kHome, kSettings, Crumb{"theme_settings", "Thème"}}, 3},
    {"Mes données", {kHome, kSettings, Crumb{"my_data", "Mes données"}}, 3},
    {"Traductions", {kHome, kSettings, Crumb{"translations", "Traductions"}}, 3},
    {"Mon compte", {kHome, kSettings, Crumb{"my_profile", "Mon Profil"}}, 3},
}};

} // namespace

DashboardViewModel::DashboardViewModel(QObject* parent) : QObject(parent)
{
    rebuildTexts();
}

DashboardViewModel::DashboardViewModel(Services services, QObject* parent) : QObject(parent)
{
    setServices(services);
}

int DashboardViewModel::pageCount()
{
    return int(kPages.size());
}

void DashboardViewModel::select(int index)
{
    if (index < 0 || index >= pageCount() || index == m_currentIndex)
        return;
    m_currentIndex = index;
    rebuildTexts();
    emit currentIndexChanged();
}

void DashboardViewModel::classBegin()
{
    ServiceBinder::bindFromEngine(*this);
}

void DashboardViewModel::setServices(Services services)
{
    m_services = services;
    if (services.translations)
        connect(services.translations, &TranslationLookup::languageChanged, this, &DashboardViewModel::rebuildTexts);
    if (services.settings) {
        watchDbSettings(*services.settings, this, [this](const std::optional<AppSettings>& record) {
            setGreetingName(record ? record->username.value_or(QString()) : QString());
        });
    }
    rebuildTexts();
}

void DashboardViewModel::setGreetingName(const QString& name)
{
    if (name == m_greetingName)
        return;
    m_greetingName = name;
    rebuildTexts();
}

QString DashboardViewModel::t(const QString& key, const QString& fallback) const
{
    return m_services.translations ? m_services.translations->t(key, fallback) : fallback;
}

void DashboardViewModel::rebuildTexts()
{
    const ShellPage& page = kPages[size_t(m_currentIndex)];
    QString title;
    if (m_currentIndex != Home)
        title = QString::fromUtf8(page.label);
    else if (!m_greetingName.isEmpty())
        title = t(QStringLiteral("hello"), QStringLiteral("Bonjour")) + QStringLiteral(", ") + m_greetingName;
    else
        title = t(QStringLiteral("dashboard_title"), QStringLiteral("Tableau de bord"));

    QStringList crumbs;
    for (int i = 0; i < page.crumbCount; ++i)
        crumbs << t(QString::fromLatin1(page.crumbs[size_t(i)].key), QString::fromUtf8(page.crumbs[size_t(i)].fallback));

    if (title == m_title && crumbs == m_breadcrumbs)
        return;
    m_title = title;
    m_breadcrumbs = crumbs;
    emit textsChanged();
}
