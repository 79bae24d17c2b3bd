/*
 * Loads the home page from three repository calls and turns the replies into statistic cards,
 * project rows and calendar tasks. load passes the joined replies to apply, which stores them in
 * members and refreshes the models, so a part whose call failed can keep its last content. The
 * stored projects also serve openProjectForTask, which looks up the name and colour of the page to
 * open there. Services have to be set before a load, since it takes the repository from them.
 */
#include "screens/dashboard/dashboard_content_view_model.h"

#include "core/hex_color.h"
#include "platform/clock.h"
#include "screens/dashboard/dashboard_project_row.h"
#include "screens/dashboard/stat_card_row.h"
#include "screens/projects/item_detail_view_model.h"
#include "screens/projects/project_form_view_model.h"
#include "services/hierarchy_repository.h"
#include "services/project_api_service.h"

namespace {

const QColor kDefaultProjectColor = QColor::fromRgba(0xFF3B82F6);

// A missing colour is replaced by the text of the default before parsing. The constant passed
// beside it is the same blue, fully opaque.
QColor projectColor(const std::optional<QString>& color)
{
    return parseHexColor(color.value_or(QStringLiteral("#3B82F6")), kDefaultProjectColor);
}

// The accent is read as alpha, red, green, blue: 0xFF10B981 gives an opaque colour of 16, 185,
// 129. The value is written as plain digits, 1234 as "1234".
StatCardRow card(const QString& title, qint64 value, const QString& icon, QRgb accent, const QString& subtitle)
{
    return {title, QString::number(value), icon, QColor::fromRgba(accent), subtitle};
}

} // namespace

DashboardContentViewModel::DashboardContentViewModel(QObject* parent)
    : PageViewModel(parent), m_calendar(new DashboardCalendarModel(this)),
      m_statCards(new GadgetListModel(StatCardRow::staticMetaObject, this)),
      m_projectRows(new GadgetListModel(DashboardProjectRow::staticMetaObject, this))
{
    // Gives the view its four cards before any reply has come.
    showFigures();
}

// Delegates first, so that the three models exist by the time the services are set.
DashboardContentViewModel::DashboardContentViewModel(Services services, QObject* parent)
    : DashboardContentViewModel(parent)
{
    setServices(services);
}

void DashboardContentViewModel::setServices(Services services)
{
    m_services = services;
    setToastService(services.toasts);
    reloadWhenSynchronized(services.repository);
    prepareDetail(services.navigator, Routes::ItemDetail);
}

void DashboardContentViewModel::load()
{
    // A local copy lets the three starting lambdas capture the pointer itself instead of going
    // through this object.
    HierarchyRepository* repository = m_services.repository;
    // The template types, the three starters and the parameters of apply share one order: figures,
    // tasks, projects. Changing one means changing the others.
    runJoinedLoad<std::optional<DashboardFigures>, QList<CalendarTask>, QList<HierarchyItem>>(
        [repository](QObject* context, auto done) { repository->getDashboardStats(context, std::move(done)); },
        [repository](QObject* context, auto done) { repository->getUpcomingTasks(context, std::move(done)); },
        [repository](QObject* context, auto done) {
            repository->getLeadingProjects(kShownProjects, context, std::move(done));
        },
        [this](const auto& stats, const auto& upcoming, const auto& projects) {
            return apply(stats, upcoming, projects);
        });
}

QString DashboardContentViewModel::apply(const ApiResult<std::optional<DashboardFigures>>& stats,
                                         const ApiResult<QList<CalendarTask>>& upcoming,
                                         const ApiResult<QList<HierarchyItem>>& projects)
{
    // A reply that cannot be read shows the error view and changes nothing: the previous
    // content stays as it was behind it. A failed call only leaves its own part as it was.
    if (stats.isUnreadable())
        return stats.error();
    // Only the first unreadable reply is reported: if tasks and projects both fail to parse, the
    // text returned is that of the tasks.
    if (upcoming.isUnreadable())
        return upcoming.error();
    if (projects.isUnreadable())
        return projects.error();
    // A successful reply may still hold no figures, and then the cards go back to zeros. A failed
    // call skips this block and leaves the cards alone.
    if (stats) {
        m_figures = stats.value();
        showFigures();
    }
    // After a failed call the earlier tasks stay here, and the calendar below is still redrawn
    // from them.
    if (upcoming)
        m_upcoming = upcoming.value();
    if (projects) {
        m_projects = projects.value();
        QList<DashboardProjectRow> rows;
        // as_const keeps the loop from detaching the implicitly shared list.
        for (const HierarchyItem& project : std::as_const(m_projects)) {
            rows.append({
                .itemId = project.id,
                .name = project.name.value_or(QStringLiteral("Projet")),
                .accent = projectColor(project.color),
                .progress = project.progress,
            });
        }
        m_projectRows->setRows(rows);
    }
    // The calendar is drawn anew after every load (today's month, today selected), except in
    // place, where the user's month and day stay.
    if (loadingInPlace())
        m_calendar->updateTasks(m_upcoming);
    else
        m_calendar->restart(m_upcoming, m_services.clock ? m_services.clock->today() : QDate::currentDate());
    // Emitted once, after cards, projects and calendar are up to date, so a listener never sees a
    // mix of old and new parts.
    emit contentChanged();
    // An empty string tells the joined load that there is no error to show.
    return QString();
}

void DashboardContentViewModel::showFigures()
{
    const DashboardFigures figures = m_figures.value_or(DashboardFigures{});
    // The first two cards carry their completed count as subtitle: 12 projects with 5 completed
    // show "12" over "5 terminés".
    m_statCards->setRows(QList<StatCardRow>{
        card(QStringLiteral("Projets"), figures.totalProjects, QStringLiteral("folder"), 0xFF3B82F6,
             QString::number(figures.completedProjects) + QStringLiteral(" terminés")),
        card(QStringLiteral("Tâches"), figures.totalTasks, QStringLiteral("check_circle"), 0xFF10B981,
             QString::number(figures.completedTasks) + QStringLiteral(" terminées")),
        card(QStringLiteral("En attente"), figures.pendingTasks, QStringLiteral("pending_actions"), 0xFFF59E0B,
             QStringLiteral("à réaliser")),
        card(QStringLiteral("En retard"), figures.overdueTasks, QStringLiteral("warning"), 0xFFEF4444,
             QStringLiteral("tâches")),
    });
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
    // The form's values are read here, and the write receives those values rather than the form. A
    // null form was already turned away.
    const ProjectFormResult result = form->result();
    const NewProject project{result.name, result.type, result.description, result.color, result.estimatedEndDate};
    runWrite(m_services.repository, HierarchyWrite::createProject(project), QStringLiteral("Projet créé avec succès"),
             WhileChanging::KeepContent);
}

void DashboardContentViewModel::openProjectForTask(qint64 id)
{
    // Searches just the projects kept from the last successful reply; an id not among them opens
    // nothing.
    const auto project = std::find_if(m_projects.cbegin(), m_projects.cend(),
                                      [id](const HierarchyItem& item) { return item.id == id; });
    if (project == m_projects.cend())
        return;
    // Uses the same fallback as the project rows, so an unnamed project has one name in the card,
    // the page title and the last breadcrumb.
    const QString name = project->name.value_or(QStringLiteral("Projet"));
    openDetail(m_services.navigator,
               ItemDetailViewModel::frameFor(HierarchyLevel::Project, id, name, projectColor(project->color),
                                             {QStringLiteral("Accueil"), QStringLiteral("Projets"), name}),
               [this] { reload(); });
}
