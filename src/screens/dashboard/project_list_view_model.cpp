#include "screens/dashboard/project_list_view_model.h"

#include "core/hex_color.h"
#include "core/one_shot_timer.h"
#include "screens/projects/item_detail_view_model.h"
#include "screens/projects/project_form_view_model.h"
#include "services/hierarchy_repository.h"
#include "services/project_api_service.h"

namespace {

const QColor kDefaultProjectColor = QColor::fromRgba(0xFF3B82F6);
const QColor kDeleteColor = QColor::fromRgba(0xFFEF4444);

const QList<std::pair<QString, ProjectListModel::SortKey>>& sortKeys()
{
    static const QList<std::pair<QString, ProjectListModel::SortKey>> keys{
        {QStringLiteral("date"), ProjectListModel::SortKey::Date},
        {QStringLiteral("name"), ProjectListModel::SortKey::Name},
        {QStringLiteral("progress"), ProjectListModel::SortKey::Progress},
    };
    return keys;
}

} // namespace

ProjectListViewModel::ProjectListViewModel(QObject* parent)
    : PageViewModel(parent), m_projects(new ProjectListModel(this))
{
    connect(m_projects, &PagedListModel::pagingChanged, this, &ProjectListViewModel::updateEmpty);
}

ProjectListViewModel::ProjectListViewModel(Services services, QObject* parent) : ProjectListViewModel(parent)
{
    setServices(std::move(services));
}

void ProjectListViewModel::setServices(Services services)
{
    m_services = std::move(services);
    setToastService(m_services.toasts);
    prepareDetail(m_services.navigator, ItemDetailViewModel::detailScreen());
    if (m_services.newTimer)
        m_projects->setLoadMoreTimer(m_services.newTimer());
}

void ProjectListViewModel::load()
{
    runLoad<QList<HierarchyItem>>(
        [repository = m_services.repository](QObject* context, auto done) {
            repository->getProjects(context, std::move(done));
        },
        [this](const QList<HierarchyItem>& projects) {
            m_projects->setNewRecordsKeepPages(loadingInPlace());
            m_projects->setProjects(projects);
            updateEmpty();
        });
}

void ProjectListViewModel::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    m_projects->setSearchText(text);
    emit criteriaChanged();
    updateEmpty();
}

QString ProjectListViewModel::sortKey() const
{
    for (const auto& [name, key] : sortKeys()) {
        if (key == m_projects->sortKey())
            return name;
    }
    return QStringLiteral("date");
}

void ProjectListViewModel::setSortKey(const QString& key)
{
    for (const auto& [name, sortKey] : sortKeys()) {
        if (name == key && sortKey != m_projects->sortKey()) {
            m_projects->setSortKey(sortKey);
            emit criteriaChanged();
        }
    }
}

QString ProjectListViewModel::emptyTitle() const
{
    return searching() ? QStringLiteral("Aucun résultat") : QStringLiteral("Aucun projet");
}

QString ProjectListViewModel::emptyMessage() const
{
    return searching() ? QStringLiteral("Essayez une autre recherche")
                       : QStringLiteral("Créez votre premier projet pour commencer");
}

void ProjectListViewModel::updateEmpty()
{
    setEmpty(m_projects->filteredCount() == 0);
}

void ProjectListViewModel::prepareForm(ProjectFormViewModel* form, qint64 id) const
{
    if (!form)
        return;
    const HierarchyItem* project = id ? m_projects->project(id) : nullptr;
    if (project)
        form->resetFor(*project);
    else
        form->resetForNew();
}

void ProjectListViewModel::saveForm(ProjectFormViewModel* form, qint64 id)
{
    if (!form)
        return;
    const ProjectFormResult result = form->result();
    ProjectApiService* api = m_services.api;
    if (id == 0) {
        NewProject project{result.name, result.type, result.description, result.color, result.estimatedEndDate};
        runChange(ignoringValue<HierarchyItem>([api, project](QObject* context, auto done) {
                      api->createProject(project, context, std::move(done));
                  }),
                  QStringLiteral("Projet créé avec succès"));
        return;
    }
    // An emptied description is sent as "" so that the server clears it.
    ProjectChanges changes{result.name, result.type, result.description.value_or(QString()), result.color,
                           result.estimatedEndDate};
    runChange([api, id, changes](QObject* context, auto done) { api->updateProject(id, changes, context, std::move(done)); },
              QStringLiteral("Projet modifié"));
}

void ProjectListViewModel::deleteProject(qint64 id)
{
    const HierarchyItem* project = m_projects->project(id);
    if (!project)
        return;
    askConfirmation(QStringLiteral("Supprimer le projet"),
                    QStringLiteral("Voulez-vous vraiment supprimer \"%1\" ?").arg(project->name.value_or(QString())),
                    QStringLiteral("Supprimer"), kDeleteColor, [this, id] {
                        ProjectApiService* api = m_services.api;
                        runChange([api, id](QObject* context, auto done) { api->deleteProject(id, context, std::move(done)); },
                                  QStringLiteral("Projet supprimé"));
                    });
}

void ProjectListViewModel::openProject(qint64 id)
{
    const HierarchyItem* project = m_projects->project(id);
    if (!project)
        return;
    const QString name = project->name.value_or(QStringLiteral("Projet"));
    const QColor color = parseHexColor(project->color, kDefaultProjectColor);
    openDetail(m_services.navigator,
               ItemDetailViewModel::frameFor(HierarchyLevel::Project, id, name, color,
                                             {QStringLiteral("Accueil"), QStringLiteral("Projets"), name}),
               [this] { reload(); });
}
