/*
 * Turns three asynchronous providers into the texts, states and chart rows of the reports page.
 * The services come from classBegin or the constructor, and componentComplete then starts
 * following the providers. From there a change of the overall figures only emits figuresChanged,
 * since those getters read the provider each time, while a change of the projects or of their
 * figures runs rebuildProjects, which joins the two by project id and refills both row models.
 */
#include "screens/dashboard/reports_view_model.h"

#include "core/view_model_binders.h"
#include "providers/translation_lookup.h"
#include "screens/dashboard/project_progress_row.h"
#include "screens/dashboard/project_volume_bar.h"

#include <QColor>

#include <algorithm>

namespace {

// A missing provider reads as "loading", and so does each status other than Ready and Failed.
QString stateOf(const AsyncProviderBase* provider)
{
    if (!provider)
        return QStringLiteral("loading");
    switch (provider->status()) {
    case AsyncProviderBase::Status::Ready:
        return QStringLiteral("data");
    case AsyncProviderBase::Status::Failed:
        return QStringLiteral("error");
    default:
        return QStringLiteral("loading");
    }
}

} // namespace

// The two models live as long as the page, as their properties are CONSTANT; updates replace their
// rows, never the models.
ReportsViewModel::ReportsViewModel(QObject* parent)
    : QObject(parent), m_progressRows(new GadgetListModel(ProjectProgressRow::staticMetaObject, this)),
      m_volumeBars(new GadgetListModel(ProjectVolumeBar::staticMetaObject, this))
{
}

ReportsViewModel::ReportsViewModel(Services services, QObject* parent) : ReportsViewModel(parent)
{
    setServices(services);
}

void ReportsViewModel::setServices(Services services)
{
    m_services = services;
    // Only the translations are connected here. The providers are connected once, in
    // componentComplete, so they have to be set before it runs.
    if (m_services.translations) {
        connect(m_services.translations, &TranslationLookup::languageChanged, this,
                &ReportsViewModel::languageChanged);
    }
}

void ReportsViewModel::classBegin()
{
    ViewModelBinders::bindFromEngine(*this);
}

void ReportsViewModel::componentComplete()
{
    // A second call, for instance start() after QML's own completion, would connect every provider
    // twice.
    if (m_started)
        return;
    m_started = true;
    follow(m_services.dashboardStats, &ReportsViewModel::figuresChanged);
    follow(m_services.projects, &ReportsViewModel::rebuildProjects);
    follow(m_services.projectStats, &ReportsViewModel::rebuildProjects);
    // Fills the rows from what the providers already hold, without waiting for a state change.
    rebuildProjects();
}

template <typename T>
void ReportsViewModel::follow(AsyncProvider<T>* provider, void (ReportsViewModel::*changed)())
{
    if (!provider)
        return;
    // Connected before ensureLoaded, so that a state change during that call is not missed.
    connect(provider, &AsyncProviderBase::stateChanged, this, changed);
    // The captured provider is the sender of the signal, so it exists whenever this runs.
    connect(provider, &AsyncProviderBase::invalidated, this, [provider] { provider->ensureLoaded(); });
    provider->ensureLoaded();
}

void ReportsViewModel::refresh()
{
    // The order matters to nobody but is kept stable: projects, overall figures, per project.
    for (AsyncProviderBase* provider : std::initializer_list<AsyncProviderBase*>{
             m_services.projects, m_services.dashboardStats, m_services.projectStats}) {
        // The handler that follow() connected to invalidated then asks for the new load, so a
        // refresh relies on componentComplete having run.
        if (provider)
            provider->invalidate();
    }
}

QString ReportsViewModel::figuresState() const
{
    return stateOf(m_services.dashboardStats);
}

QString ReportsViewModel::figuresError() const
{
    // The prefix is added whatever the state, so the text is meaningful only while figuresState is
    // "error".
    return m_services.dashboardStats ? QStringLiteral("Erreur: ") + m_services.dashboardStats->error() : QString();
}

QString ReportsViewModel::completionRate() const
{
    // Without a computed value the text is empty rather than "0%", so a missing figure cannot be
    // taken for a real zero.
    const DashboardStats* stats = m_services.dashboardStats ? m_services.dashboardStats->value() : nullptr;
    return stats ? QString::number(stats->completionRate) + QLatin1Char('%') : QString();
}

QString ReportsViewModel::totalTasks() const
{
    const DashboardStats* stats = m_services.dashboardStats ? m_services.dashboardStats->value() : nullptr;
    return stats ? QString::number(stats->totalTasks) : QString();
}

QString ReportsViewModel::completedTasks() const
{
    const DashboardStats* stats = m_services.dashboardStats ? m_services.dashboardStats->value() : nullptr;
    return stats ? QString::number(stats->completedTasks) : QString();
}

QString ReportsViewModel::projectsState() const
{
    const QString state = stateOf(m_services.projects);
    // stateOf answers "data" only for a provider that exists and is Ready, so the left side of the
    // test protects the dereference on the right.
    if (state == QLatin1String("data") && m_services.projects->value()->isEmpty())
        return QStringLiteral("empty");
    return state;
}

qreal ReportsViewModel::barHeight(qint64 total, qint64 maximum)
{
    if (total <= 0)
        return kEmptyBar;
    // With a maximum of 100, a total of 25 gives 37.5, while a total of 1 gives 1.5 and is raised
    // to 4. The inner max avoids a division by zero.
    const qreal share = qreal(total) / qreal(std::max<qint64>(maximum, 1)) * kTallestBar;
    return std::clamp(share, kShortestBar, kTallestBar);
}

void ReportsViewModel::rebuildProjects()
{
    // Per-project figures that failed, or were never computed, count as none: 0 of 0.
    if (m_services.projectStats) {
        if (const ProjectStatsMap* stats = m_services.projectStats->value())
            m_lastStats = *stats;
    }
    QList<ProjectProgressRow> progressRows;
    QList<ProjectVolumeBar> volumeBars;
    // Unlike the figures, the projects are not remembered: without a value both charts are
    // emptied.
    const QList<Project>* projects = m_services.projects ? m_services.projects->value() : nullptr;
    if (projects) {
        // A project without an id, or one the map does not know, gets default figures.
        const auto statsOf = [this](const Project& project) {
            return project.id ? m_lastStats.value(*project.id) : ProjectStats{};
        };
        // The scale covers all projects, including those past the sixth that get no bar: if the
        // seventh has 40 tasks, a shown project with 10 reaches 37.5 of 150.
        qint64 maximum = 1;
        for (const Project& project : *projects)
            maximum = std::max(maximum, statsOf(project).totalTasks);
        for (qsizetype index = 0; index < projects->size(); ++index) {
            const Project& project = projects->at(index);
            const ProjectStats stats = statsOf(project);
            const QColor color = QColor::fromRgba(QRgb(quint32(project.color)));
            // Only the bar's share is clamped, the text is not: a progress of 120 fills the bar at
            // 1.0 but reads "120%".
            if (index < kProgressRows) {
                progressRows.append({
                    .name = project.name,
                    .color = color,
                    .progress = std::clamp(stats.progress, 0, 100) / 100.0,
                    .figures = QStringLiteral("%1% (%2/%3)")
                                   .arg(stats.progress)
                                   .arg(stats.completedTasks)
                                   .arg(stats.totalTasks),
                });
            }
            if (index < kVolumeBars) {
                volumeBars.append({
                    .name = project.name,
                    .color = color,
                    .total = stats.totalTasks,
                    .barHeight = barHeight(stats.totalTasks, maximum),
                });
            }
        }
    }
    // Both models are refilled before the signal, so whoever handles it finds rows that match
    // projectsState.
    m_progressRows->setRows(progressRows);
    m_volumeBars->setRows(volumeBars);
    emit projectsChanged();
}
