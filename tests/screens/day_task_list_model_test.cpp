/*
 * Replaces one day's tasks with another's in a list model and checks that rows, lookup by id and
 * the count signal all match the new list. Each table row gives the ids before and after; tasks()
 * turns them into tasks with predictable names, so the expected titles can be rebuilt from the
 * ids.
 */
#include "screens/calendar/day_task_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// Tasks named by their ids, e.g. {1, 2} → "Tâche 1", "Tâche 2".
QList<CalendarTask> tasks(const QList<qint64>& ids)
{
    QList<CalendarTask> list;
    for (qint64 id : ids) {
        CalendarTask task;
        task.id = id;
        task.name = QStringLiteral("Tâche %1").arg(id);
        list.append(task);
    }
    return list;
}

} // namespace

class DayTaskListModelTest : public QObject {
    Q_OBJECT

private slots:
    // Another day's list replaces the rows in place: the model stays consistent for its
    // views (checked by QAbstractItemModelTester), shows exactly the new tasks, and tells
    // its count only when it changes.
    void anotherDayReplacesTheRows_data()
    {
        QTest::addColumn<QList<qint64>>("before");
        QTest::addColumn<QList<qint64>>("after");
        // The ids before and after never overlap, which lets the test require that an old id is no
        // longer found.
        QTest::newRow("more tasks") << QList<qint64>{1, 2, 3} << QList<qint64>{4, 5, 6, 7, 8};
        QTest::newRow("fewer tasks") << QList<qint64>{1, 2, 3, 4, 5} << QList<qint64>{6, 7};
        QTest::newRow("as many tasks") << QList<qint64>{1, 2, 3} << QList<qint64>{4, 5, 6};
        QTest::newRow("to an empty day") << QList<qint64>{1, 2} << QList<qint64>{};
        QTest::newRow("from an empty day") << QList<qint64>{} << QList<qint64>{3, 4};
    }

    void anotherDayReplacesTheRows()
    {
        QFETCH(QList<qint64>, before);
        QFETCH(QList<qint64>, after);
        DayTaskListModel model;
        // Attached while the model is still empty, so it watches both the first fill and the
        // replacement; in QtTest mode an inconsistency becomes a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setTasks(tasks(before));
        // Created after the first fill, whose own count change must not be included.
        QSignalSpy countChanges(&model, &DayTaskListModel::countChanged);
        model.setTasks(tasks(after));
        QCOMPARE(model.rowCount(), after.size());
        for (int row = 0; row < after.size(); ++row) {
            QCOMPARE(model.index(row).data(DayTaskListModel::TaskIdRole).toLongLong(), after[row]);
            QCOMPARE(model.index(row).data(DayTaskListModel::TitleRole).toString(),
                     QStringLiteral("Tâche %1").arg(after[row]));
        }
        // Going from 3 tasks to 5 gives one signal, from 3 to 3 none, even though every row
        // changed.
        QCOMPARE(countChanges.size(), before.size() == after.size() ? 0 : 1);
        // For an empty list, value(0, -1) gives -1 instead of reading past the end, and the second
        // condition lets that case pass.
        QVERIFY(model.task(after.value(0, -1)) != nullptr || after.isEmpty());
        QVERIFY(before.isEmpty() || model.task(before.first()) == nullptr);
    }
};

QTEST_GUILESS_MAIN(DayTaskListModelTest)
#include "day_task_list_model_test.moc"
