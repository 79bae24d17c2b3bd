#include "screens/projects/hierarchy_row_model.h"
#include "support/paged_model_fixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const QColor kPageColor = QColor::fromRgba(0xFF8B5CF6);
const QDateTime kNow(QDate(2025, 6, 15), QTime(10, 0));

HierarchyItem task(qint64 id, const QString& name, const QString& status = QStringLiteral("pending"),
                   std::optional<QString> due = std::nullopt)
{
    HierarchyItem item;
    item.level = HierarchyLevel::Task;
    item.id = id;
    item.name = name;
    item.status = status;
    item.dueDate = std::move(due);
    return item;
}

QList<HierarchyItem> tasks(qint64 first, qint64 last)
{
    QList<HierarchyItem> items;
    for (qint64 id = first; id <= last; ++id)
        items.append(task(id, QStringLiteral("Tâche %1").arg(id)));
    return items;
}

using Fixture = PagedModelFixture<HierarchyRowModel>;

QList<qint64> range(qint64 first, qint64 last)
{
    QList<qint64> ids;
    for (qint64 id = first; id <= last; ++id)
        ids.append(id);
    return ids;
}

} // namespace

class HierarchyRowModelTest : public QObject {
    Q_OBJECT

private slots:
    // Loads, pages and reloads: rows that stay are updated in place, rows that go are
    // removed and rows that come are inserted, never a reset while the order holds.
    void followsLoadsAndPagesWithTheSmallestChanges()
    {
        Fixture f;
        QSignalSpy resets(&f.model, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&f.model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&f.model, &QAbstractItemModel::rowsInserted);

        f.model.setRows(tasks(1, 25), kPageColor, kNow);
        QCOMPARE(f.shownIds(), range(1, 10));
        QVERIFY(f.model.more());

        f.model.loadMore();
        QVERIFY(f.model.loadingMore());
        f.step->fire();
        QCOMPARE(f.shownIds(), range(1, 20));
        f.model.loadMore();
        f.step->fire();
        QCOMPARE(f.shownIds(), range(1, 25));
        QVERIFY(!f.model.more());

        // A reload (after a change) is back to the first ten; the row that changed shows it.
        QList<HierarchyItem> reloaded = tasks(1, 12);
        reloaded[1].status = QStringLiteral("completed");
        reloaded[1].name = QStringLiteral("Renommée");
        removed.clear();
        inserted.clear();
        f.model.setRows(reloaded, kPageColor, kNow);
        QCOMPARE(f.shownIds(), range(1, 10));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(inserted.size(), 0);
        QCOMPARE(f.model.index(1).data(HierarchyRowModel::TitleRole).toString(), QStringLiteral("Renommée"));
        QVERIFY(f.model.index(1).data(HierarchyRowModel::CompletedRole).toBool());

        // A deleted row leaves, and the eleventh moves up into the first ten.
        reloaded.removeAt(3);
        removed.clear();
        inserted.clear();
        f.model.setRows(reloaded, kPageColor, kNow);
        QCOMPARE(f.shownIds(), (QList<qint64>{1, 2, 3, 5, 6, 7, 8, 9, 10, 11}));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(inserted.size(), 1);

        f.model.setRows({}, kPageColor, kNow);
        QCOMPARE(f.model.rowCount(), 0);
        QVERIFY(!f.model.footerVisible());
        QCOMPARE(resets.size(), 0);
    }

    // A reload in place keeps the pages the user has shown: the list stays where it was
    // scrolled to, and only the new row comes in.
    void aReloadInPlaceKeepsThePagesShown()
    {
        Fixture f;
        f.model.setRows(tasks(1, 25), kPageColor, kNow);
        f.model.loadMore();
        f.step->fire();
        QCOMPARE(f.shownIds(), range(1, 20));
        QSignalSpy resets(&f.model, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&f.model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&f.model, &QAbstractItemModel::rowsInserted);
        QList<HierarchyItem> reloaded = tasks(1, 25);
        reloaded.prepend(tasks(30, 30).constFirst());
        f.model.setNewRecordsKeepPages(true);
        f.model.setRows(reloaded, kPageColor, kNow);
        QCOMPARE(f.shownIds(), QList<qint64>{30} + range(1, 19));
        QCOMPARE(f.model.shownCount(), 20);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(resets.size(), 0);
    }

    // What a task row shows of its due date, whatever state the model went through.
    void showsDueDatesAndOverdueTasks()
    {
        Fixture f;
        f.model.setRows({task(1, QStringLiteral("En retard"), QStringLiteral("pending"), QStringLiteral("2025-06-14")),
                         task(2, QStringLiteral("Faite"), QStringLiteral("completed"), QStringLiteral("2025-06-14")),
                         task(3, QStringLiteral("Aujourd'hui"), QStringLiteral("pending"), QStringLiteral("2025-06-15")),
                         task(4, QStringLiteral("Sans date"))},
                        kPageColor, kNow);
        const auto subtitle = [&](int row) { return f.model.index(row).data(HierarchyRowModel::SubtitleRole).toString(); };
        QCOMPARE(subtitle(0), QStringLiteral("14 juin 2025 • En retard"));
        QCOMPARE(subtitle(1), QStringLiteral("14 juin 2025"));
        QCOMPARE(subtitle(2), QStringLiteral("15 juin 2025"));
        QCOMPARE(subtitle(3), QStringLiteral("Date non définie"));
        QVERIFY(f.model.index(0).data(HierarchyRowModel::OverdueRole).toBool());
        QCOMPARE(f.model.index(0).data(HierarchyRowModel::AccentRole).value<QColor>().rgba(), QRgb(0xFFEF4444));
        QCOMPARE(f.model.index(2).data(HierarchyRowModel::AccentRole).value<QColor>(), kPageColor);
        QCOMPARE(f.model.index(0).data(HierarchyRowModel::ProgressRole).toInt(), -1);
    }
};

QTEST_GUILESS_MAIN(HierarchyRowModelTest)
#include "hierarchy_row_model_test.moc"
