#pragma once

#include "core/gadget_list_model.h"
#include "screens/common/page_view_model.h"
#include "screens/dashboard/dashboard_calendar_model.h"
#include "screens/projects/project_form_view_model.h"
#include "services/calendar_task.h"
#include "core/dashboard_figures.h"
#include "services/hierarchy_item.h"


#include <optional>

class Clock;
class HierarchyRepository;
class Navigator;
class ProjectApiService;
class ToastService;

// The home page: the four statistics, the month calendar of the upcoming tasks and the
// progress of the first four projects, all from three calls started together and applied in
// one update. A single failed call is silent (its part keeps what it showed); a reply the
// page cannot read shows the error view. The speed dial creates a project, or opens the
// project the user picks to add a task there.
class DashboardContentViewModel : public PageViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The four figure cards (StatCardRow).
    Q_PROPERTY(GadgetListModel* statCards READ statCards CONSTANT)
    // At most four projects (DashboardProjectRow).
    Q_PROPERTY(GadgetListModel* projects READ projects CONSTANT)
    Q_PROPERTY(DashboardCalendarModel* calendar READ calendar CONSTANT)

public:
    static constexpr int kShownProjects = 4;

    struct Services {
        ProjectApiService* api = nullptr;
        HierarchyRepository* repository = nullptr;
        ToastService* toasts = nullptr;
        Navigator* navigator = nullptr;
        const Clock* clock = nullptr;
    };

    explicit DashboardContentViewModel(QObject* parent = nullptr);
    DashboardContentViewModel(Services services, QObject* parent = nullptr);
    void setServices(Services services);

    GadgetListModel* statCards() const { return m_statCards; }
    GadgetListModel* projects() const { return m_projectRows; }
    DashboardCalendarModel* calendar() const { return m_calendar; }

    // Fills `form` for a new project.
    Q_INVOKABLE void prepareForm(ProjectFormViewModel* form) const;
    // Creates the project `form` closed with; the dashboard reloads once it is created.
    Q_INVOKABLE void saveForm(ProjectFormViewModel* form);
    // Opens a held project's page inside the page frame, where its tasks are added; the
    // dashboard reloads when it closes.
    Q_INVOKABLE void openProjectForTask(qint64 id);

signals:
    void contentChanged();

protected:
    void load() override;

private:
    // The figure cards from the figures last read (zeros before any).
    void showFigures();
    QString apply(const ApiResult<std::optional<DashboardFigures>>& stats, const ApiResult<QList<CalendarTask>>& upcoming,
                  const ApiResult<QList<HierarchyItem>>& projects);

    Services m_services;
    std::optional<DashboardFigures> m_figures;
    QList<CalendarTask> m_upcoming;
    QList<HierarchyItem> m_projects;
    DashboardCalendarModel* m_calendar;
    GadgetListModel* m_statCards;
    GadgetListModel* m_projectRows;
};
