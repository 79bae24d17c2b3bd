#include "screens/dashboard/dashboard_content_view_model.h"

#include "core/hex_color.h"
#include "platform/clock.h"
#include "screens/projects/item_detail_view_model.h"
#include "screens/projects/project_form_view_model.h"
#include "services/project_api_service.h"

namespace {

const QColor kDefaultProjectColor = QColor::fromRgba(0xFF3B82F6);

QColor projectColor(const std::optional<QString>& color)
{
    return parseHexColor(color.value_or(QStringLiteral("#3B82F6")), kDefaultProjectColor);
}

QVariantMap card(const QString& title, qint64 value, const QString& icon, QRgb accent, const QString& subtitle)
{
    return {{QStringLiteral("title"), title},
            {QStringLiteral("value"), QString::number(value)},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("accent"), QColor::fromRgba(accent)},
            {QStringLiteral("subtitle"), subtitle}};
}

} // namespace

DashboardContentViewModel::DashboardContentViewModel(QObject* parent)
    : PageViewModel(parent), m_calendar(new DashboardCalendarModel(this))
{
}

DashboardContentViewModel::DashboardContentViewModel(Services services, QObject* parent)
    : DashboardContentViewModel(parent)
{
    setServices(services);
}

void DashboardContentViewModel::setServices(Services services)
{
    m_services = services;
    setToastService(services.toasts);
    prepareDetail(services.navigator, Routes::ItemDetail);
}

void DashboardContentViewModel::load()
{
    ProjectApiService* api = m_services.api;
    runJoinedLoad({[api](QObject* context, auto done) { api->getDashboardStats(context, std::move(done)); },
                   [api](QObject* context, auto done) { api->getUpcomingTasks(context, std::move(done)); },
                   [api](QObject* context, auto done) { api->getProjects(context, std::move(done)); }},
                  [this](const QList<ApiResponse>& responses) { return apply(responses); });
}

QString DashboardContentViewModel::apply(const QList<ApiResponse>& responses)
{
    const ApiResponse& stats = responses.at(0);
    const ApiResponse& upcoming = responses.at(1);
    const ApiResponse& projects = responses.at(2);

    // Everything is read before anything changes: a reply that cannot be read leaves the
    // previous content as it was, behind the error view.
    std::optional<std::optional<DashboardFigures>> figures;
    if (stats.success) {
        auto read = readDashboardFigures(stats.data);
        if (!read)
            return QStringLiteral("Erreur de chargement: ") + read.error();
        figures = *read;
    }
    std::optional<QList<CalendarTask>> tasks;
    if (upcoming.success) {
        auto read = readTaskArray(upcoming.data ? upcoming.data->value(QLatin1StringView("upcoming_tasks")) : QJsonValue(),
                                  "upcoming_tasks");
        if (!read)
            return QStringLiteral("Erreur de chargement: ") + read.error();
        tasks = std::move(read).value();
    }
    std::optional<QList<HierarchyItem>> firstProjects;
    if (projects.success) {
        auto read = readLeadingProjects(projects.data, kShownProjects);
        if (!read)
            return QStringLiteral("Erreur de chargement: ") + read.error();
        firstProjects = std::move(read).value();
    }

    if (figures)
        m_figures = *figures;
    if (tasks)
        m_upcoming = std::move(*tasks);
    if (firstProjects)
        m_projects = std::move(*firstProjects);
    // The calendar is drawn anew after every load: today's month, today selected.
    m_calendar->restart(m_upcoming, m_services.clock ? m_services.clock->today() : QDate::currentDate());
    emit contentChanged();
    return QString();
}

QVariantList DashboardContentViewModel::statCards() const
{
    const DashboardFigures figures = m_figures.value_or(DashboardFigures{});
    return {
        card(QStringLiteral("Projets"), figures.totalProjects, QStringLiteral("folder"), 0xFF3B82F6,
             QString::number(figures.completedProjects) + QStringLiteral(" terminés")),
        card(QStringLiteral("Tâches"), figures.totalTasks, QStringLiteral("check_circle"), 0xFF10B981,
             QString::number(figures.completedTasks) + QStringLiteral(" terminées")),
        card(QStringLiteral("En attente"), figures.pendingTasks, QStringLiteral("pending_actions"), 0xFFF59E0B,
             QStringLiteral("à réaliser")),
        card(QStringLiteral("En retard"), figures.overdueTasks, QStringLiteral("warning"), 0xFFEF4444,
             QStringLiteral("tâches")),
    };
}

QVariantList DashboardContentViewModel::projects() const
{
    QVariantList rows;
    for (const HierarchyItem& project : m_projects) {
        rows.append(QVariantMap{
            {QStringLiteral("itemId"), project.id},
            {QStringLiteral("name"), project.name.value_or(QStringLiteral("Projet"))},
            {QStringLiteral("accent"), projectColor(project.color)},
            {QStringLiteral("progress"), project.progress},
        });
    }
    return rows;
}

void DashboardContentViewModel::prepareForm(ProjectFormViewModel* form) const
{
    if (form)
        form->resetForNew();
}

void DashboardContentViewModel::saveForm(ProjectFormViewModel* form)
{
    if (!form)
        return;
    const ProjectFormResult result = form->result();
    const NewProject project{result.name, result.type, result.description, result.color, result.estimatedEndDate};
    ProjectApiService* api = m_services.api;
    runChange([api, project](QObject* context, auto done) { api->createProject(project, context, std::move(done)); },
              QStringLiteral("Projet créé avec succès"));
}

void DashboardContentViewModel::openProjectForTask(qint64 id)
{
    const auto project = std::find_if(m_projects.cbegin(), m_projects.cend(),
                                      [id](const HierarchyItem& item) { return item.id == id; });
    if (project == m_projects.cend())
        return;
    const QString name = project->name.value_or(QStringLiteral("Projet"));
    openDetail(m_services.navigator,
               ItemDetailViewModel::frameFor(HierarchyLevel::Project, id, name, projectColor(project->color),
                                             {QStringLiteral("Accueil"), QStringLiteral("Projets"), name}),
               [this] { reload(); });
}
