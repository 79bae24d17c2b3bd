#pragma once

#include "screens/common/page_view_model.h"
#include "screens/dashboard/project_list_model.h"
#include "screens/projects/project_form_view_model.h"

#include <functional>
#include <memory>

class HierarchyRepository;
class Navigator;
class OneShotTimer;
class ProjectApiService;
class ToastService;

// The project list page: every project of the user, loaded once and then searched, sorted
// and shown ten at a time on the client; the create, edit, delete and open flows.
class ProjectListViewModel : public PageViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ProjectListModel* projects READ projects CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY criteriaChanged)
    Q_PROPERTY(QString sortKey READ sortKey WRITE setSortKey NOTIFY criteriaChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY criteriaChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY criteriaChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY criteriaChanged)

public:
    struct Services {
        ProjectApiService* api = nullptr;
        HierarchyRepository* repository = nullptr;
        ToastService* toasts = nullptr;
        Navigator* navigator = nullptr;
        // The timer of the load-more step; empty for a real one.
        std::function<std::unique_ptr<OneShotTimer>()> newTimer;
    };

    explicit ProjectListViewModel(QObject* parent = nullptr);
    ProjectListViewModel(Services services, QObject* parent = nullptr);
    void setServices(Services services);

    ProjectListModel* projects() const { return m_projects; }
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    QString sortKey() const;
    // "date", "name" or "progress"; anything else is ignored.
    void setSortKey(const QString& key);
    bool searching() const { return !m_searchText.isEmpty(); }
    QString emptyTitle() const;
    QString emptyMessage() const;

    // Fills `form` for a new project, or for the listed project `id`.
    Q_INVOKABLE void prepareForm(ProjectFormViewModel* form, qint64 id = 0) const;
    // Sends what `form` closed with: a creation, or an update of the project it was filled for.
    Q_INVOKABLE void saveForm(ProjectFormViewModel* form, qint64 id = 0);
    // Asks for confirmation, then deletes.
    Q_INVOKABLE void deleteProject(qint64 id);
    // Opens the project's page inside the page frame; the list reloads when it closes.
    Q_INVOKABLE void openProject(qint64 id);

signals:
    void criteriaChanged();

protected:
    void load() override;

private:
    void updateEmpty();

    Services m_services;
    ProjectListModel* m_projects;
    QString m_searchText;
};
