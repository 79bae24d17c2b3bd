#pragma once

#include "core/gadget_list_model.h"
#include "providers/dashboard_stats_provider.h"
#include "providers/project_provider.h"
#include "providers/project_stats_provider.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

class TranslationLookup;

// The reports page: overall task figures, the progress of the first local projects and the
// number of tasks of each, all from the local store's providers. Each of the three sections
// follows its provider on its own: loading, error or data.
class ReportsViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // "loading", "error" or "data".
    Q_PROPERTY(QString figuresState READ figuresState NOTIFY figuresChanged)
    Q_PROPERTY(QString figuresError READ figuresError NOTIFY figuresChanged)
    Q_PROPERTY(QString completionRate READ completionRate NOTIFY figuresChanged)
    Q_PROPERTY(QString totalTasks READ totalTasks NOTIFY figuresChanged)
    Q_PROPERTY(QString completedTasks READ completedTasks NOTIFY figuresChanged)
    // "loading", "error", "empty" or "data"; the chart shows only with "data".
    Q_PROPERTY(QString projectsState READ projectsState NOTIFY projectsChanged)
    Q_PROPERTY(QString projectsError READ projectsError CONSTANT)
    // The first five projects (ProjectProgressRow).
    Q_PROPERTY(GadgetListModel* progressRows READ progressRows CONSTANT)
    // The first six projects (ProjectVolumeBar).
    Q_PROPERTY(GadgetListModel* volumeBars READ volumeBars CONSTANT)

public:
    struct Services {
        ProjectsProvider* projects = nullptr;
        ProjectStatsProvider* projectStats = nullptr;
        DashboardStatsProvider* dashboardStats = nullptr;
        // Followed so that the page redraws in a new language.
        TranslationLookup* translations = nullptr;
    };

    static constexpr int kProgressRows = 5;
    static constexpr int kVolumeBars = 6;
    static constexpr qreal kTallestBar = 150;
    static constexpr qreal kShortestBar = 4;
    static constexpr qreal kEmptyBar = 2;

    explicit ReportsViewModel(QObject* parent = nullptr);
    explicit ReportsViewModel(Services services, QObject* parent = nullptr);

    void setServices(Services services);

    QString figuresState() const;
    QString figuresError() const;
    QString completionRate() const;
    QString totalTasks() const;
    QString completedTasks() const;
    QString projectsState() const;
    static QString projectsError() { return QStringLiteral("Erreur: Erreur de chargement"); }
    GadgetListModel* progressRows() const { return m_progressRows; }
    GadgetListModel* volumeBars() const { return m_volumeBars; }

    // The height of a project's bar: its share of the largest total (at least 1) of 150,
    // kept between 4 and 150, and 2 for a project without tasks.
    static qreal barHeight(qint64 total, qint64 maximum);
    // The three figure cards stand in one row only when the page is wider than 600.
    Q_INVOKABLE static bool figuresInOneRow(qreal width) { return width > 600; }

    // Pull to refresh: the three providers compute again from the store.
    Q_INVOKABLE void refresh();

    void classBegin() override;
    void componentComplete() override;
    // For a page built without QML (tests): starts as QML would at completion.
    void start() { componentComplete(); }

signals:
    void figuresChanged();
    void projectsChanged();
    void languageChanged();

private:
    // Keeps `provider` computed while the page shows (also after an invalidation with nobody
    // reading it) and runs `changed` on each of its moves.
    template <typename T>
    void follow(AsyncProvider<T>* provider, void (ReportsViewModel::*changed)());
    void rebuildProjects();

    Services m_services;
    bool m_started = false;
    // The last per-project figures computed: used while a new computation runs.
    ProjectStatsMap m_lastStats;
    GadgetListModel* m_progressRows;
    GadgetListModel* m_volumeBars;
};
