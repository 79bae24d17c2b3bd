/*
 * Tracks which shell page is shown and derives the top bar's texts from it. A new page, greeting
 * name, language or set of services leads to rebuildTexts, which works out title and breadcrumbs
 * together and signals them once if either differs.
 */
#include "screens/dashboard/dashboard_view_model.h"

#include "shell/shell_pages.h"
#include "core/view_model_binders.h"
#include "providers/db_settings_watch.h"
#include "providers/translation_lookup.h"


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
    return ShellPages::count();
}

void DashboardViewModel::select(int index)
{
    // rebuildTexts uses m_currentIndex to index the page table, so an index out of range must not
    // get past this check.
    if (index < 0 || index >= pageCount() || index == m_currentIndex)
        return;
    m_currentIndex = index;
    // The texts are rebuilt before currentIndexChanged goes out, so its handlers already read the
    // new page's title.
    rebuildTexts();
    emit currentIndexChanged();
}

void DashboardViewModel::classBegin()
{
    ViewModelBinders::bindFromEngine(*this);
}

void DashboardViewModel::setServices(Services services)
{
    m_services = services;
    if (services.translations)
        connect(services.translations, &TranslationLookup::languageChanged, this, &DashboardViewModel::rebuildTexts);
    if (services.settings) {
        watchDbSettings(*services.settings, this, [this](const std::optional<AppSettings>& record) {
            // A missing record and a record without a name both give an empty greeting, which
            // brings back the plain dashboard title.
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
    const ShellPages::Entry& page = ShellPages::pages().at(m_currentIndex);
    QString title;
    // Only the home page builds its title: the name "admin" gives "Bonjour, admin" in French.
    if (m_currentIndex != ShellPages::Home)
        title = QString::fromUtf8(page.title);
    else if (!m_greetingName.isEmpty())
        title = t(QStringLiteral("hello"), QStringLiteral("Bonjour")) + QStringLiteral(", ") + m_greetingName;
    else
        title = t(QStringLiteral("dashboard_title"), QStringLiteral("Tableau de bord"));

    QStringList crumbs;
    for (const ShellPages::Text& crumb : page.breadcrumbs)
        crumbs << t(QString::fromLatin1(crumb.key), QString::fromUtf8(crumb.fallback));

    // Both are compared because a language change can alter the breadcrumbs while a fixed title
    // stays the same.
    if (title == m_title && crumbs == m_breadcrumbs)
        return;
    m_title = title;
    m_breadcrumbs = crumbs;
    emit textsChanged();
}
