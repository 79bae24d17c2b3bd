// The replica's status and progress rules, one table of cases, each also put to the server's
// own rules when the server is part of the build: the two must never disagree.

#include "data/replica/replica_rules.h"

#ifdef PLENORA_WITH_SERVER_RULES
#include "progress_rules.h"
#endif

#include <QTest>

// Qt Test pairs the two slots by name: statusAndProgress() runs once for each row that
// statusAndProgress_data() adds.
class ReplicaRulesTest : public QObject {
    Q_OBJECT

private slots:
    void statusAndProgress_data()
    {
        // Names and types here must match the QFETCH lines below. Qt also checks the type of each
        // value streamed into a row, hence the ll suffix on the qint64 counts.
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<qint64>("tasks");
        QTest::addColumn<qint64>("doneTasks");
        // The meaning depends on the level: actions for a project, sub-actions for an action.
        QTest::addColumn<int>("children");
        QTest::addColumn<qint64>("doneSubActions");
        QTest::addColumn<qint64>("doneActions");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("progress");

        QTest::newRow("empty project") << 0 << false << 0ll << 0ll << 0 << 0ll << 0ll << "pending" << 0;
        // 1 * 100 / 3 is 33.3 and gives 33; in the next row 66.7 gives 66, so the result is cut,
        // not rounded to nearest.
        QTest::newRow("project, 1 of 3 tasks: rounded down") << 0 << false << 3ll << 1ll << 2 << 0ll << 0ll << "in_progress" << 33;
        QTest::newRow("project, 2 of 3 tasks") << 0 << false << 3ll << 2ll << 2 << 0ll << 0ll << "in_progress" << 66;
        // Status and progress have separate sources: the done sub-action starts the project, but
        // with no tasks the percentage stays 0.
        QTest::newRow("project, a done sub-action without tasks") << 0 << false << 0ll << 0ll << 1 << 1ll << 0ll << "in_progress" << 0;
        QTest::newRow("project, every action done") << 0 << false << 4ll << 4ll << 2 << 3ll << 2ll << "completed" << 100;
        QTest::newRow("project, 1 of 2 actions done, no tasks") << 0 << false << 0ll << 0ll << 2 << 0ll << 1ll << "in_progress" << 0;
        // Both tasks are done, hence 100, but only 1 of 2 actions is, so the project is not
        // completed.
        QTest::newRow("project, all tasks done, an action open") << 0 << false << 2ll << 2ll << 2 << 1ll << 1ll << "in_progress" << 100;
        QTest::newRow("action, open, nothing done") << 1 << false << 2ll << 0ll << 1 << 0ll << 0ll << "pending" << 0;
        QTest::newRow("action, 1 of 7 tasks") << 1 << false << 7ll << 1ll << 2 << 0ll << 0ll << "in_progress" << 14;
        QTest::newRow("action, a done empty sub-action") << 1 << false << 0ll << 0ll << 1 << 1ll << 0ll << "in_progress" << 0;
        // The completed flag alone decides this status; progress still counts tasks, and 0 of 0
        // gives 0 rather than a division by zero.
        QTest::newRow("action, completed without tasks") << 1 << true << 0ll << 0ll << 0 << 0ll << 0ll << "completed" << 0;
        QTest::newRow("action, completed") << 1 << true << 3ll << 3ll << 1 << 1ll << 0ll << "completed" << 100;
        QTest::newRow("sub-action, 2 of 3") << 2 << false << 3ll << 2ll << 3 << 0ll << 0ll << "in_progress" << 66;
        // For a sub-action, finished tasks do not amount to completion: without the flag it stays
        // in_progress even at 100.
        QTest::newRow("sub-action, reopened, every task done") << 2 << false << 2ll << 2ll << 2 << 0ll << 0ll << "in_progress" << 100;
        QTest::newRow("sub-action, none") << 2 << false << 0ll << 0ll << 0 << 0ll << 0ll << "pending" << 0;
        QTest::newRow("task, open") << 3 << false << 0ll << 0ll << 0 << 0ll << 0ll << "pending" << 0;
        // A task's progress stays 0 even when it is done; only its status changes.
        QTest::newRow("task, done") << 3 << true << 0ll << 0ll << 0 << 0ll << 0ll << "completed" << 0;
    }

    void statusAndProgress()
    {
        QFETCH(int, level);
        QFETCH(bool, completed);
        QFETCH(qint64, tasks);
        QFETCH(qint64, doneTasks);
        QFETCH(int, children);
        QFETCH(qint64, doneSubActions);
        QFETCH(qint64, doneActions);
        QFETCH(QString, status);
        QFETCH(int, progress);

        // The completed flag is not set on the item but passed beside it. recompute() reads the
        // counts and writes status and progress into the same item.
        ReplicaItem item;
        item.level = level;
        item.taskCount = tasks;
        item.doneTaskCount = doneTasks;
        item.childCount = children;
        item.doneSubActionCount = doneSubActions;
        item.doneActionCount = doneActions;
        ReplicaRules::recompute(item, completed);
        QCOMPARE(item.status, status);
        QCOMPARE(item.progress, progress);

#ifdef PLENORA_WITH_SERVER_RULES
        namespace rules = plenora::server::progress_rules;
        QString server;
        // percent() takes the done count first, then the total.
        int serverProgress = rules::percent(doneTasks, tasks);
        // The server has one record type per level, so the same inputs are spread over different
        // fields. A project receives no completed flag, as its status follows from its counts.
        if (level == 0) {
            plenora::server::ProjectRecord record;
            record.actionCount = children;
            record.doneActionCount = doneActions;
            record.doneSubActionCount = doneSubActions;
            record.taskCount = tasks;
            record.doneTaskCount = doneTasks;
            server = QString::fromLatin1(rules::projectStatus(record));
        } else if (level == 1) {
            plenora::server::ActionRecord record;
            record.completed = completed;
            record.subActionCount = children;
            record.doneSubActionCount = doneSubActions;
            record.taskCount = tasks;
            record.doneTaskCount = doneTasks;
            server = QString::fromLatin1(rules::actionStatus(record));
        } else if (level == 2) {
            // The children column is not passed on here: a sub-action is judged by its flag and
            // its tasks.
            plenora::server::SubActionRecord record;
            record.completed = completed;
            record.taskCount = tasks;
            record.doneTaskCount = doneTasks;
            server = QString::fromLatin1(rules::subActionStatus(record));
        } else {
            // The remaining level is 3, a task. It has no percentage, so the expected progress is
            // fixed at 0.
            plenora::server::TaskRecord record;
            record.completed = completed;
            server = QString::fromLatin1(rules::taskStatus(record));
            serverProgress = 0;
        }
        // The item was already checked against the table, so a failure here means that the two
        // sets of rules differ.
        QCOMPARE(item.status, server);
        QCOMPARE(item.progress, serverProgress);
#endif
    }
};

QTEST_GUILESS_MAIN(ReplicaRulesTest)
#include "replica_rules_test.moc"
