/*
 * Drives ReportsViewModel through its loading, data, empty and error states without a database,
 * and checks what a delegate would read from its two row models. Reports wires one model to three
 * held providers and starts it; a test then settles the providers in the order it wants to examine
 * and compares the states, texts and bar heights. Nothing settles by itself, so a section stays
 * loading until its provider's settle() is called. The static sizing helpers are checked
 * separately with data tables.
 */
#include "screens/dashboard/reports_view_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <optional>

namespace {

// A provider whose computation waits until the test settles it; counts its computations.
template <typename T>
struct HeldProvider {
    std::optional<typename AsyncProvider<T>::Completion> pending;
    int computations = 0;
    // The completion is stored, not called, so the computation stays open until settle(). A second
    // computation started before that overwrites the stored completion. The lambda captures this,
    // so a HeldProvider must stay at its address.
    AsyncProvider<T> provider{[this](typename AsyncProvider<T>::Completion done) {
        ++computations;
        pending = std::move(done);
    }};

    void settle(Result<T> result)
    {
        // On failure QVERIFY returns from settle() only: the test is marked as failed but its next
        // lines still run.
        QVERIFY(pending.has_value());
        auto done = std::move(*pending);
        // Emptied before the call, because done() may start another computation at once; resetting
        // afterwards would discard that new completion.
        pending.reset();
        done(std::move(result));
    }
};

// The colour is 0xAARRGGBB; the default is fully opaque.
Project project(qint64 id, const QString& name, quint32 color = 0xFF3B82F6)
{
    Project made;
    made.id = id;
    made.name = name;
    made.color = color;
    return made;
}

ProjectStats stats(qint64 total, qint64 completed)
{
    // The argument orders differ: the struct takes total first, wholePercent takes completed
    // first. stats(10, 4) gives {10, 4, 40}.
    return {total, completed, wholePercent(completed, total)};
}

// Member order matters: the model receives the providers' addresses, and the testers attach to the
// model's row models. Destruction runs in reverse, so nothing outlives what it points to. The
// testers check the row models as they change and report a broken model contract as a test
// failure.
struct Reports {
    HeldProvider<QList<Project>> projects;
    HeldProvider<ProjectStatsMap> projectStats;
    HeldProvider<DashboardStats> dashboard;
    ReportsViewModel model{{&projects.provider, &projectStats.provider, &dashboard.provider, nullptr}};
    QAbstractItemModelTester progressTester{model.progressRows(), QAbstractItemModelTester::FailureReportingMode::QtTest};
    QAbstractItemModelTester volumeTester{model.volumeBars(), QAbstractItemModelTester::FailureReportingMode::QtTest};

    Reports() { model.start(); }
};

// A row as a delegate reads it: each role by its name.
QVariantMap row(const GadgetListModel* rows, int index)
{
    QVariantMap values;
    const QHash<int, QByteArray> roles = rows->roleNames();
    // Keyed by role name, so a test depends on the names a delegate uses and not on role numbers.
    // A name without a role reads back as an invalid QVariant, hence 0 or an empty string.
    for (auto role = roles.cbegin(); role != roles.cend(); ++role)
        values.insert(QString::fromLatin1(role.value()), rows->data(rows->index(index), role.key()));
    return values;
}

} // namespace

class ReportsViewModelTest : public QObject {
    Q_OBJECT

private slots:
    void barHeights_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("maximum");
        QTest::addColumn<qreal>("height");
        QTest::newRow("no task") << qint64(0) << qint64(200) << qreal(2);
        QTest::newRow("no task anywhere") << qint64(0) << qint64(0) << qreal(2);
        // 1 / 200 * 150 is 0.75, which is raised to the floor of 4. Only a total of 0 goes below
        // that floor, to a flat 2.
        QTest::newRow("one of 200 is clamped up") << qint64(1) << qint64(200) << qreal(4);
        QTest::newRow("the largest") << qint64(200) << qint64(200) << qreal(150);
        QTest::newRow("half of the largest") << qint64(100) << qint64(200) << qreal(75);
        // 6 / 200 * 150 = 4.5, so the floor no longer applies.
        QTest::newRow("just above the floor") << qint64(6) << qint64(200) << qreal(4.5);
        // With a divisor of 1 the height would be 3 * 150 = 450; it is capped at 150.
        QTest::newRow("maximum of 0 counts as 1") << qint64(3) << qint64(0) << qreal(150);
    }

    void barHeights()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, maximum);
        QFETCH(qreal, height);
        QCOMPARE(ReportsViewModel::barHeight(total, maximum), height);
    }

    void figuresStandInOneRowOnlyAbove600_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("oneRow");
        QTest::newRow("601") << qreal(601) << true;
        QTest::newRow("600") << qreal(600) << false;
        // The limit is strict and the width is not truncated: 600.5 already counts as above 600.
        QTest::newRow("600.5") << qreal(600.5) << true;
        QTest::newRow("320") << qreal(320) << false;
    }

    void figuresStandInOneRowOnlyAbove600()
    {
        QFETCH(qreal, width);
        QFETCH(bool, oneRow);
        QCOMPARE(ReportsViewModel::figuresInOneRow(width), oneRow);
    }

    void sevenProjectsShowFiveRowsAndSixBarsScaledOnAllSeven()
    {
        Reports page;
        QList<Project> seven;
        ProjectStatsMap perProject;
        for (qint64 id = 1; id <= 7; ++id) {
            seven << project(id, QStringLiteral("Projet %1").arg(id));
            // Totals run from 10 to 70, so each project's bar has a distinct height.
            perProject.insert(id, stats(id * 10, id));
        }
        // The largest total is the seventh project's, which the chart does not show.
        page.projects.settle(seven);
        page.projectStats.settle(perProject);

        QCOMPARE(page.model.projectsState(), QStringLiteral("data"));
        QCOMPARE(page.model.progressRows()->count(), 5);
        QCOMPARE(page.model.volumeBars()->count(), 6);
        QCOMPARE(row(page.model.progressRows(), 4).value("name").toString(), QStringLiteral("Projet 5"));
        QCOMPARE(row(page.model.volumeBars(), 5).value("name").toString(), QStringLiteral("Projet 6"));
        QCOMPARE(row(page.model.volumeBars(), 5).value("total").toLongLong(), 60);
        // 60 / 70 * 150 is about 128.6. Scaling on the six visible bars alone would make this one
        // 150.
        QCOMPARE(row(page.model.volumeBars(), 5).value("barHeight").toReal(), 60.0 / 70.0 * 150.0);
    }

    void aProjectShowsItsFiguresAndOneWithoutStatisticsShowsNothingDone()
    {
        Reports page;
        page.projects.settle(QList<Project>{project(1, QStringLiteral("Refonte"), 0x8010B981), project(2, QStringLiteral("Vide"))});
        page.projectStats.settle(ProjectStatsMap{{1, stats(10, 4)}});

        const QVariantMap counted = row(page.model.progressRows(), 0);
        QCOMPARE(counted.value("figures").toString(), QStringLiteral("40% (4/10)"));
        QCOMPARE(counted.value("progress").toReal(), 0.4);
        // The colour is drawn as stored, its alpha included.
        QCOMPARE(counted.value("color").value<QColor>().rgba(), 0x8010B981u);
        const QVariantMap unknown = row(page.model.progressRows(), 1);
        QCOMPARE(unknown.value("figures").toString(), QStringLiteral("0% (0/0)"));
        QCOMPARE(unknown.value("progress").toReal(), 0.0);
        // A project missing from the statistics map counts as a total of 0 and gets the flat bar,
        // while the other project's 10 is the maximum and fills the full 150.
        QCOMPARE(row(page.model.volumeBars(), 1).value("barHeight").toReal(), 2.0);
        QCOMPARE(row(page.model.volumeBars(), 0).value("barHeight").toReal(), 150.0);
    }

    void eachSectionFollowsItsOwnProvider()
    {
        Reports page;
        QCOMPARE(page.model.figuresState(), QStringLiteral("loading"));
        QCOMPARE(page.model.projectsState(), QStringLiteral("loading"));

        // The dashboard error affects the figures section alone and its message is shown after the
        // prefix. A projects error, checked further down, shows a fixed text in place of the
        // provider's message.
        page.dashboard.settle(Error{QStringLiteral("database is locked")});
        QCOMPARE(page.model.figuresState(), QStringLiteral("error"));
        QCOMPARE(page.model.figuresError(), QStringLiteral("Erreur: database is locked"));
        QCOMPARE(page.model.projectsState(), QStringLiteral("loading"));

        // A successful but empty list is a state of its own, distinct from both data and loading.
        page.projects.settle(QList<Project>{});
        QCOMPARE(page.model.projectsState(), QStringLiteral("empty"));
        QCOMPARE(page.model.progressRows()->count(), 0);
        QCOMPARE(page.model.volumeBars()->count(), 0);

        Reports failed;
        failed.projects.settle(Error{QStringLiteral("no such table: Project")});
        failed.dashboard.settle(DashboardStats{12, 3, 25});
        QCOMPARE(failed.model.projectsState(), QStringLiteral("error"));
        QCOMPARE(failed.model.projectsError(), QStringLiteral("Erreur: Erreur de chargement"));
        QCOMPARE(failed.model.figuresState(), QStringLiteral("data"));
        QCOMPARE(failed.model.completionRate(), QStringLiteral("25%"));
        QCOMPARE(failed.model.totalTasks(), QStringLiteral("12"));
        QCOMPARE(failed.model.completedTasks(), QStringLiteral("3"));
    }

    void perProjectFiguresBeingRecomputedKeepTheLastOnes()
    {
        Reports page;
        page.projects.settle(QList<Project>{project(1, QStringLiteral("Refonte"))});
        page.projectStats.settle(ProjectStatsMap{{1, stats(10, 4)}});

        page.projectStats.provider.invalidate();
        // Confirms that invalidating really started a new computation; otherwise the unchanged
        // figures below would prove nothing.
        QVERIFY(page.projectStats.pending.has_value());
        QCOMPARE(row(page.model.progressRows(), 0).value("figures").toString(), QStringLiteral("40% (4/10)"));

        // A failed recomputation also keeps them; a later success replaces them.
        page.projectStats.settle(Error{QStringLiteral("disk I/O error")});
        QCOMPARE(row(page.model.progressRows(), 0).value("figures").toString(), QStringLiteral("40% (4/10)"));
        // The failed settle used up the stored completion, so another computation must be started
        // before settling again.
        page.projectStats.provider.invalidate();
        page.projectStats.settle(ProjectStatsMap{{1, stats(10, 10)}});
        QCOMPARE(row(page.model.progressRows(), 0).value("figures").toString(), QStringLiteral("100% (10/10)"));
    }

    void pullingDownRecomputesTheThreeProvidersInOrder()
    {
        Reports page;
        // All three are settled first, so each has one finished computation and the count of 2
        // below comes from refresh().
        page.projects.settle(QList<Project>{});
        page.projectStats.settle(ProjectStatsMap{});
        page.dashboard.settle(DashboardStats{});

        QList<QString> order;
        QObject::connect(&page.projects.provider, &AsyncProviderBase::invalidated, [&] { order << "projects"; });
        QObject::connect(&page.dashboard.provider, &AsyncProviderBase::invalidated, [&] { order << "dashboard"; });
        QObject::connect(&page.projectStats.provider, &AsyncProviderBase::invalidated, [&] { order << "projectStats"; });
        page.model.refresh();

        // The extra parentheses keep the commas in the braces from being read as separate macro
        // arguments.
        QCOMPARE(order, (QList<QString>{"projects", "dashboard", "projectStats"}));
        // Nobody else reads them: the page itself starts them again.
        QCOMPARE(page.projects.computations, 2);
        QCOMPARE(page.dashboard.computations, 2);
        QCOMPARE(page.projectStats.computations, 2);
        // Unlike the per-project figures, the dashboard figures go back to loading during a
        // refresh.
        QCOMPARE(page.model.figuresState(), QStringLiteral("loading"));
        page.projects.settle(QList<Project>{project(9, QStringLiteral("Restauré"))});
        // The projects section shows data while the recomputed statistics are still pending.
        QCOMPARE(page.model.projectsState(), QStringLiteral("data"));
    }
};

// Runs on a QCoreApplication, so no display is needed; the models and QColor work without one.
QTEST_GUILESS_MAIN(ReportsViewModelTest)
#include "reports_view_model_test.moc"
