#pragma once

#include "screens/common/paged_list_model.h"
#include "services/hierarchy_item.h"

#include <QList>
#include <QString>

// The projects of the project list, as cards: filtered by a search text (a substring of the
// name or the description, both lower-cased, the search text not trimmed) and sorted by
// date (newest first, undated last), name (by code units, so "Z" < "a" < "é") or progress
// (most advanced first). Equal keys keep the server's order.
class ProjectListModel : public PagedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The project list page owns it.")

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        TypeRole,
        DescriptionRole,
        ColorRole,
        StatusRole,
        ProgressRole,
        ActionCountRole,
    };
    Q_ENUM(Role)

    enum class SortKey { Date, Name, Progress };

    using PagedListModel::PagedListModel;

    QHash<int, QByteArray> roleNames() const override;

    void setProjects(QList<HierarchyItem> projects);
    void setSearchText(const QString& text);
    void setSortKey(SortKey key);
    SortKey sortKey() const { return m_sortKey; }

    const HierarchyItem* project(qint64 id) const;
    const QList<HierarchyItem>& projects() const { return m_projects; }

protected:
    int sourceCount() const override { return static_cast<int>(m_projects.size()); }
    qint64 sourceKey(int source) const override { return m_projects.at(source).id; }
    QVariant sourceData(int source, int role) const override;
    bool accepts(int source) const override;
    bool lessThan(int left, int right) const override;
    bool sorted() const override { return true; }

private:
    // Fills the folded texts below unless they are there.
    void foldTexts();

    QList<HierarchyItem> m_projects;
    // Lower-cased name and description of each project, so that a keystroke does not fold
    // every text again. Folded at the first search of a list rather than as it arrives: most
    // lists are never searched, and folding 10,000 projects held the window for milliseconds.
    QList<QString> m_foldedNames;
    QList<QString> m_foldedDescriptions;
    QString m_search;
    QString m_foldedSearch;
    SortKey m_sortKey = SortKey::Date;
};
