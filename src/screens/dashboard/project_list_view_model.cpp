/*
 * Fetches the user's projects into the paged list model, keeps the search, sort and empty texts in
 * step with it, and turns form, delete and open requests into repository writes or a detail page.
 * Search and sort work on the projects already held by the model. Edits, deletions and openings
 * look their project up there by id, while the writes themselves go through runWrite and the
 * repository. setServices has to come before load, whose fetch calls the repository directly.
 */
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

// One table serves both directions, sortKey() from enum to text and setSortKey() from text to
// enum, so a new order needs only one new entry here.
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
    // load and setSearchText also call updateEmpty themselves, so those two paths do not depend on
    // this signal.
    connect(m_projects, &PagedListModel::pagingChanged, this, &ProjectListViewModel::updateEmpty);
}

ProjectListViewModel::ProjectListViewModel(Services services, QObject* parent) : ProjectListViewModel(parent)
{
    setServices(std::move(services));
}

void ProjectListViewModel::setServices(Services services)
{
    // The argument is moved from here on, so the lines below read m_services and not services.
    m_services = std::move(services);
    setToastService(m_services.toasts);
    reloadWhenSynchronized(m_services.repository);
    prepareDetail(m_services.navigator, Routes::ItemDetail);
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
            // Set before setProjects, so that the choice is already in force when the model takes
            // the new list.
            m_projects->setNewRecordsKeepPages(loadingInPlace());
            m_projects->setProjects(projects);
            updateEmpty();
        });
}

void ProjectListViewModel::setSearchText(const QString& text)
{
    // The raw texts are compared: going from "abc" to "ABC" still counts as a change here,
    // although the model searches in lower case.
    if (text == m_searchText)
        return;
    m_searchText = text;
    m_projects->setSearchText(text);
    // Announces searching, emptyTitle and emptyMessage too, all derived from m_searchText, which
    // is why the text is stored first.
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
        // An unknown text matches no entry and the current order is skipped, so neither emits. A
        // new order leaves the number of matches as it was, hence no updateEmpty.
        if (name == key && sortKey != m_projects->sortKey()) {
            m_projects->setSortKey(sortKey);
            emit criteriaChanged();
        }
    }
}

QString ProjectListViewModel::emptyTitle() const
{
    // A search of one space counts as searching, as the text is not trimmed, and gives "Aucun
    // résultat".
    return searching() ? QStringLiteral("Aucun résultat") : QStringLiteral("Aucun projet");
}

QString ProjectListViewModel::emptyMessage() const
{
    return searching() ? QStringLiteral("Essayez une autre recherche")
                       : QStringLiteral("Créez votre premier projet pour commencer");
}

void ProjectListViewModel::updateEmpty()
{
    // The count is taken after the search filter, so a search without matches shows the empty
    // state even when projects are loaded.
    setEmpty(m_projects->filteredCount() == 0);
}

void ProjectListViewModel::prepareForm(ProjectFormViewModel* form, qint64 id) const
{
    if (!form)
        return;
    // 0 stands for a new project. An id the list does not hold ends in the same branch and gives a
    // blank form.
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
    if (id == 0) {
        NewProject project{result.name, result.type, result.description, result.color, result.estimatedEndDate};
        runWrite(m_services.repository, HierarchyWrite::createProject(project), QStringLiteral("Projet créé avec succès"));
        return;
    }
    // Null when the project has left the list while the form was open; every field of the form is
    // then sent, with an empty name for the write.
    const HierarchyItem* shown = m_projects->project(id);
    // Only what the user changed goes out, so that another device's edit of another field
    // stands. An emptied description is sent as "" so that the server clears it.
    auto changed = [](const std::optional<QString>& now, const std::optional<QString>& before) {
        // nullopt marks a field as unchanged: "A" edited to "B" sends "B", "A" left as "A" sends
        // nothing.
        return now == before ? std::nullopt : now;
    };
    // Both sides are compared with a missing description read as "". Clearing "x" therefore sends
    // "", while a project that never had a description sends nothing.
    const QString description = result.description.value_or(QString());
    ProjectChanges changes{result.name, result.type, description, result.color, result.estimatedEndDate};
    if (shown) {
        changes.name = changed(result.name, shown->name);
        changes.type = changed(result.type, shown->type);
        changes.description = changed(description, shown->description.value_or(QString()));
        changes.color = changed(result.color, shown->color);
        // The listed date is text that may carry a time; its first ten characters, such as
        // "2025-03-01", are parsed so that dates are compared with dates.
        const std::optional<QDate> shownEnd =
            shown->estimatedEndDate ? std::optional<QDate>(QDate::fromString(shown->estimatedEndDate->left(10), Qt::ISODate))
                                    : std::nullopt;
        if (result.estimatedEndDate == shownEnd)
            changes.estimatedEndDate.reset();
    }
    runWrite(m_services.repository, HierarchyWrite::updateProject(id, changes, shown ? shown->name.value_or(QString()) : QString()),
             QStringLiteral("Projet modifié"));
}

void ProjectListViewModel::deleteProject(qint64 id)
{
    const HierarchyItem* project = m_projects->project(id);
    if (!project)
        return;
    // The callback runs later, when a reload may have replaced the list that project points into,
    // so it holds copies of the id and the name.
    askConfirmation(QStringLiteral("Supprimer le projet"),
                    QStringLiteral("Voulez-vous vraiment supprimer \"%1\" ?").arg(project->name.value_or(QString())),
                    QStringLiteral("Supprimer"), kDeleteColor, [this, id, name = project->name.value_or(QString())] {
                        runWrite(m_services.repository, HierarchyWrite::remove(HierarchyLevel::Project, id, name),
                                 QStringLiteral("Projet supprimé"));
                    });
}

void ProjectListViewModel::openProject(qint64 id)
{
    const HierarchyItem* project = m_projects->project(id);
    if (!project)
        return;
    // The fallback name serves twice, as the name of the frame and as the last step of the path
    // after "Accueil" and "Projets".
    const QString name = project->name.value_or(QStringLiteral("Projet"));
    const QColor color = parseHexColor(project->color, kDefaultProjectColor);
    openDetail(m_services.navigator,
               ItemDetailViewModel::frameFor(HierarchyLevel::Project, id, name, color,
                                             {QStringLiteral("Accueil"), QStringLiteral("Projets"), name}),
               [this] { reload(); });
}
