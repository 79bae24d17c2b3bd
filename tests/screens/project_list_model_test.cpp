/*
 * Checks which projects the list model shows, and in what order, as the list, the search text, the
 * sort key and the number of pages change. Tests load projects with setProjects, change a setting
 * and compare the ids or row count, while signal spies check that a view would get row changes and
 * not a reset. Paging waits on a step timer that the fixture exposes as f.step, so the paging
 * tests fire it by hand without real waiting.
 */
#include "screens/dashboard/project_list_model.h"
#include "support/paged_model_fixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

HierarchyItem project(qint64 id, std::optional<QString> name, int progress = 0, QString createdAt = {},
                      std::optional<QString> description = std::nullopt)
{
    HierarchyItem item;
    item.id = id;
    item.name = std::move(name);
    item.progress = progress;
    item.createdAt = std::move(createdAt);
    item.description = std::move(description);
    return item;
}

// The item at index i has id i + 1. None has a date or progress, so they tie on those two sort
// keys.
QList<HierarchyItem> numbered(int count)
{
    QList<HierarchyItem> items;
    for (int i = 1; i <= count; ++i)
        items.append(project(i, QStringLiteral("Projet %1").arg(i)));
    return items;
}

using Fixture = PagedModelFixture<ProjectListModel>;

} // namespace

class ProjectListModelTest : public QObject {
    Q_OBJECT

private slots:
    void filtersAndSorts_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QList<qint64>>("expected");

        // 1 "Zèbre" 40 %, 2 "alpha" 100 %, 3 "école" no progress, 4 no name, 5 "Beta" 40 %.
        QTest::newRow("date: newest first, undated last") << "" << "date" << QList<qint64>{5, 2, 1, 3, 4};
        // Names compare by character code, not dictionary order: B (0x42), Z (0x5A), a (0x61), é
        // (0xE9) gives 5, 1, 2, 3. Project 4 sorts as if its name were empty; under its displayed
        // "Sans nom" it would land between Beta and Zèbre.
        QTest::newRow("name: Z before a before é, unnamed first")
            << "" << "name" << QList<qint64>{4, 5, 1, 2, 3};
        // Projects 1 and 5 tie at 40, and 3 and 4 tie at 0, so the sort has to be stable to pass.
        QTest::newRow("progress: 100 before 40 before none, ties in server order")
            << "" << "progress" << QList<qint64>{2, 1, 5, 3, 4};
        QTest::newRow("search in capitals finds small letters") << "ALPHA" << "date" << QList<qint64>{2};
        QTest::newRow("search in descriptions") << "rapport" << "date" << QList<qint64>{3};
        QTest::newRow("a leading space does not match at the start") << " alpha" << "date" << QList<qint64>{};
        QTest::newRow("a leading space matches inside") << " annuel" << "date" << QList<qint64>{3};
        // Folding changes case only: "ECOLE" becomes "ecole", which still differs from "école",
        // while "ÉCOLE" in the next row matches.
        QTest::newRow("accents are kept") << "ECOLE" << "date" << QList<qint64>{};
        QTest::newRow("accented search") << "ÉCOLE" << "name" << QList<qint64>{3};
    }

    void filtersAndSorts()
    {
        QFETCH(QString, search);
        QFETCH(QString, sort);
        QFETCH(QList<qint64>, expected);

        Fixture f;
        // Projects 2 and 5 are one millisecond apart, so the date order 5, 2 depends on the
        // fraction of the second. Projects 3 and 4 have no date and keep their list order at the
        // end.
        f.model.setProjects({
            project(1, QStringLiteral("Zèbre"), 40, QStringLiteral("2025-01-02T10:00:00.000Z")),
            project(2, QStringLiteral("alpha"), 100, QStringLiteral("2025-03-01T10:00:00.000Z")),
            project(3, QStringLiteral("école"), 0, QString(), QStringLiteral("Le rapport annuel")),
            project(4, std::nullopt, 0),
            project(5, QStringLiteral("Beta"), 40, QStringLiteral("2025-03-01T10:00:00.001Z")),
        });
        // Data rows must use one of these three words: value() returns a default-constructed
        // SortKey for an unknown one instead of failing.
        const QHash<QString, ProjectListModel::SortKey> keys{{"date", ProjectListModel::SortKey::Date},
                                                             {"name", ProjectListModel::SortKey::Name},
                                                             {"progress", ProjectListModel::SortKey::Progress}};
        f.model.setSortKey(keys.value(sort));
        f.model.setSearchText(search);
        QCOMPARE(f.shownIds(), expected);
    }

    void showsTenMoreAfterTheStep_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<QList<int>>("shownAfterEachStep"); // first: after the load
        QTest::addColumn<bool>("footerAtLoad");

        QTest::newRow("10: everything, no footer") << 10 << QList<int>{10} << false;
        QTest::newRow("11: ten, then all") << 11 << QList<int>{10, 11} << true;
        QTest::newRow("25: three pages") << 25 << QList<int>{10, 20, 25} << true;
    }

    void showsTenMoreAfterTheStep()
    {
        QFETCH(int, total);
        QFETCH(QList<int>, shownAfterEachStep);
        QFETCH(bool, footerAtLoad);

        Fixture f;
        f.model.setProjects(numbered(total));
        QCOMPARE(f.model.rowCount(), shownAfterEachStep.first());
        QCOMPARE(f.model.footerVisible(), footerAtLoad);

        // Entry 0 was checked after the load, so step also equals the number of timer starts
        // expected so far: with 25 projects, 1 on the way to 20 rows and 2 on the way to 25.
        for (int step = 1; step < shownAfterEachStep.size(); ++step) {
            // A new spy each turn counts this step alone: a page arrives as one insertion, be it
            // ten rows or the last five.
            QSignalSpy inserted(&f.model, &QAbstractItemModel::rowsInserted);
            f.model.loadMore();
            QVERIFY(f.model.loadingMore());
            QVERIFY(f.model.footerVisible());
            QCOMPARE(f.step->interval(), std::chrono::milliseconds(300));
            f.model.loadMore(); // ignored while a step waits
            QCOMPARE(f.step->starts(), step);
            QCOMPARE(f.model.rowCount(), shownAfterEachStep.at(step - 1));
            f.step->fire();
            QCOMPARE(f.model.rowCount(), shownAfterEachStep.at(step));
            QCOMPARE(inserted.size(), 1);
        }
        QVERIFY(!f.model.footerVisible());
        f.model.loadMore();
        QVERIFY(!f.model.more());
        QVERIFY(!f.model.loadingMore());
    }

    void scrollingNearTheEndLoadsMore()
    {
        Fixture f;
        // Five of the fifteen projects stay hidden; with ten or fewer there would be nothing left
        // to load.
        f.model.setProjects(numbered(15));
        f.model.onScroll(599, 800); // 201 units from the end
        QVERIFY(!f.model.loadingMore());
        // 800 - 600 leaves 200 units, the greatest distance from the end at which loading starts.
        f.model.onScroll(600, 800);
        QVERIFY(f.model.loadingMore());
    }

    void narrowingTheSearchRemovesRowsAndWideningInsertsThem()
    {
        Fixture f;
        f.model.setProjects({project(1, QStringLiteral("abc")), project(2, QStringLiteral("xyz")),
                             project(3, QStringLiteral("abd")), project(4, QStringLiteral("ab"))});
        f.model.setSortKey(ProjectListModel::SortKey::Name);
        QCOMPARE(f.shownIds(), (QList<qint64>{4, 1, 3, 2}));

        QSignalSpy reset(&f.model, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&f.model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&f.model, &QAbstractItemModel::rowsInserted);
        // By name the rows are ab, abc, abd, xyz. Only row 1 matches, so the removals fall on both
        // sides of it and cannot be a single range.
        f.model.setSearchText(QStringLiteral("abc"));
        QCOMPARE(f.shownIds(), QList<qint64>{1});
        QCOMPARE(removed.size(), 2); // row 0, then rows 2 and 3 as one run
        QCOMPARE(inserted.size(), 0);
        f.model.setSearchText(QString());
        QCOMPARE(f.shownIds(), (QList<qint64>{4, 1, 3, 2}));
        // Id 4 returns above the remaining row, then 3 and 2 below it as one run.
        QCOMPARE(inserted.size(), 2);
        // A reset would invalidate the persistent indexes and the selection of an attached view,
        // so a search must change rows individually.
        QCOMPARE(reset.size(), 0);
    }

    // The search folds the texts of the list it applies to: the list shown when it is typed,
    // and each list that arrives while it stands (a reload, a list changed elsewhere).
    void aSearchAppliesToEachNewList()
    {
        Fixture f;
        f.model.setSearchText(QStringLiteral("abc"));
        f.model.setProjects({project(1, QStringLiteral("ABC")), project(2, QStringLiteral("xyz"))});
        QCOMPARE(f.shownIds(), QList<qint64>{1});
        f.model.setProjects({project(3, QStringLiteral("xyz")), project(4, QStringLiteral("zAbC")),
                             project(5, QStringLiteral("abc"))});
        f.model.setSortKey(ProjectListModel::SortKey::Name);
        QCOMPARE(f.shownIds(), (QList<qint64>{5, 4}));
        // "xy" does not extend "abc", so the whole list must be searched again: project 3 was not
        // among the rows shown before.
        f.model.setSearchText(QStringLiteral("xy"));
        QCOMPARE(f.shownIds(), QList<qint64>{3});
    }

    void searchAndSortStartAgainAtTen()
    {
        Fixture f;
        QList<HierarchyItem> items = numbered(30);
        // Index 25 is id 26, beyond the twenty rows shown after one step, so the search must also
        // cover projects not yet paged in.
        items[25].name = QStringLiteral("cible");
        f.model.setProjects(items);
        f.model.loadMore();
        f.step->fire();
        QCOMPARE(f.model.rowCount(), 20);

        // The new list has one project: everything is shown, the footer goes.
        f.model.setSearchText(QStringLiteral("cible"));
        QCOMPARE(f.model.rowCount(), 1);
        QVERIFY(!f.model.footerVisible());
        // Back to the thirty: ten shown and "Charger plus" again, never "all shown".
        f.model.setSearchText(QString());
        QCOMPARE(f.model.rowCount(), 10);
        QVERIFY(f.model.more());
        QVERIFY(f.model.footerVisible());
    }

    void aReloadUpdatesRowsInPlace()
    {
        Fixture f;
        f.model.setProjects({project(1, QStringLiteral("a"), 10), project(2, QStringLiteral("b"), 20)});
        QSignalSpy reset(&f.model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&f.model, &QAbstractItemModel::dataChanged);
        // The ids and their order stay the same and only project 1 differs, 10 becoming 50, so
        // exactly one change is reported.
        f.model.setProjects({project(1, QStringLiteral("a"), 50), project(2, QStringLiteral("b"), 20)});
        QCOMPARE(reset.size(), 0);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(f.model.index(0).data(ProjectListModel::ProgressRole).toInt(), 50);
    }

    // A reload after a deletion has fewer projects than the rows on screen.
    void aReloadWithFewerProjectsShowsExactlyThem_data()
    {
        QTest::addColumn<QList<qint64>>("kept");
        QTest::newRow("the last deleted") << QList<qint64>{1, 2};
        QTest::newRow("the first deleted") << QList<qint64>{2, 3};
        QTest::newRow("all deleted") << QList<qint64>{};
    }

    void aReloadWithFewerProjectsShowsExactlyThem()
    {
        QFETCH(QList<qint64>, kept);
        Fixture f;
        f.model.setProjects(numbered(3));
        // "Projet 1" to "Projet 3" sort by name in id order, so kept can serve directly as the
        // expected result.
        f.model.setSortKey(ProjectListModel::SortKey::Name);
        QList<HierarchyItem> reloaded;
        for (qint64 id : kept)
            reloaded.append(project(id, QStringLiteral("Projet %1").arg(id)));
        f.model.setProjects(reloaded);
        QCOMPARE(f.shownIds(), kept);
        QCOMPARE(f.model.filteredCount(), kept.size());
    }

    void cardsShowTheirFallbacks()
    {
        Fixture f;
        HierarchyItem bare;
        // With nothing but the id set, the values below are the ones a card shows when the project
        // brings none.
        bare.id = 7;
        f.model.setProjects({bare});
        const QModelIndex card = f.model.index(0);
        QCOMPARE(card.data(ProjectListModel::NameRole).toString(), QStringLiteral("Sans nom"));
        QCOMPARE(card.data(ProjectListModel::TypeRole).toString(), QStringLiteral("GENERAL"));
        QCOMPARE(card.data(ProjectListModel::StatusRole).toString(), QStringLiteral("pending"));
        QCOMPARE(card.data(ProjectListModel::ColorRole).value<QColor>().rgba(), QRgb(0xFF3B82F6));
        QCOMPARE(card.data(ProjectListModel::ActionCountRole).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(ProjectListModelTest)
#include "project_list_model_test.moc"
