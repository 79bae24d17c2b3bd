/*
 * Offers the projects as a list that can be searched and sorted. m_projects keeps the order it was
 * given; sourceData, accepts and lessThan answer questions about it by source index. The setters
 * update data or criteria first, then report through sourceReset or criteriaChanged.
 */
#include "screens/dashboard/project_list_model.h"

#include "core/hex_color.h"

namespace {
const QColor kDefaultProjectColor = QColor::fromRgba(0xFF3B82F6);
}

QHash<int, QByteArray> ProjectListModel::roleNames() const
{
    return {
        {IdRole, "itemId"},
        {NameRole, "name"},
        {TypeRole, "type"},
        {DescriptionRole, "description"},
        {ColorRole, "accentColor"},
        {StatusRole, "status"},
        {ProgressRole, "progress"},
        {ActionCountRole, "actionCount"},
    };
}

void ProjectListModel::setProjects(QList<HierarchyItem> projects)
{
    m_projects = std::move(projects);
    // foldTexts takes equal sizes to mean up to date, so without this clearing five projects
    // replaced by five others would be searched by the old texts.
    m_foldedNames.clear();
    m_foldedDescriptions.clear();
    // Lower-casing waits until there is a search. With one active, accepts needs an entry for each
    // project before the reset.
    if (!m_foldedSearch.isEmpty())
        foldTexts();
    sourceReset();
}

void ProjectListModel::setSearchText(const QString& text)
{
    if (text == m_search)
        return;
    m_search = text;
    // Both sides are lower-cased, so "MAQ" finds "Maquettes".
    m_foldedSearch = text.toLower();
    if (!m_foldedSearch.isEmpty())
        foldTexts();
    criteriaChanged();
}

void ProjectListModel::foldTexts()
{
    // The texts are made once per set of projects and reused for each further keystroke.
    if (m_foldedNames.size() == m_projects.size())
        return;
    m_foldedNames.clear();
    m_foldedDescriptions.clear();
    m_foldedNames.reserve(m_projects.size());
    m_foldedDescriptions.reserve(m_projects.size());
    for (const HierarchyItem& project : std::as_const(m_projects)) {
        m_foldedNames.append(project.name.value_or(QString()).toLower());
        m_foldedDescriptions.append(project.description.value_or(QString()).toLower());
    }
}

void ProjectListModel::setSortKey(SortKey key)
{
    if (key == m_sortKey)
        return;
    m_sortKey = key;
    criteriaChanged();
}

// Returns null for an unknown id. The pointer leads into m_projects and must not be kept past the
// next setProjects.
const HierarchyItem* ProjectListModel::project(qint64 id) const
{
    for (const HierarchyItem& project : m_projects) {
        if (project.id == id)
            return &project;
    }
    return nullptr;
}

QVariant ProjectListModel::sourceData(int source, int role) const
{
    const HierarchyItem& project = m_projects.at(source);
    switch (role) {
    case IdRole: return project.id;
    // The fallback is for display only: search and sort treat an unnamed project as having an
    // empty name.
    case NameRole: return project.name.value_or(QStringLiteral("Sans nom"));
    case TypeRole: return project.type.value_or(QStringLiteral("general")).toUpper();
    case DescriptionRole: return project.description.value_or(QString());
    case ColorRole: return parseHexColor(project.color, kDefaultProjectColor);
    case StatusRole: return project.status;
    case ProgressRole: return project.progress;
    case ActionCountRole: return project.childCount;
    default: return {};
    }
}

bool ProjectListModel::accepts(int source) const
{
    if (m_foldedSearch.isEmpty())
        return true;
    return m_foldedNames.at(source).contains(m_foldedSearch) || m_foldedDescriptions.at(source).contains(m_foldedSearch);
}

// Dates and progress run from high to low, 80 before 30, and names upwards. Names compare by
// character code, so "Zoo" comes before "atelier". Equal values give false both ways, as a strict
// ordering requires.
bool ProjectListModel::lessThan(int left, int right) const
{
    const HierarchyItem& a = m_projects.at(left);
    const HierarchyItem& b = m_projects.at(right);
    switch (m_sortKey) {
    case SortKey::Date: return a.createdAt > b.createdAt;
    case SortKey::Name: return a.name.value_or(QString()) < b.name.value_or(QString());
    case SortKey::Progress: return a.progress > b.progress;
    }
    return false;
}
