/*
 * Checks the offline replica of the server's data, kept in a temporary SQLite database. Tests save
 * replies through ReplicaStore as project lists, item pages or dated lists, then often read the
 * result through another of these, because they share their items by id. Changes made offline
 * enter through ReplicaOutbox::record() and must show in the next load. Levels run from 0 for a
 * project through action and sub-action to 3 for a task. The last argument of a save is the time
 * that the load returns as savedAtMs.
 */
#include "data/database/local_sqlite_connection.h"
#include "data/replica/replica_outbox.h"
#include "data/replica/replica_schema.h"
#include "data/replica/replica_store.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// childCount is simply what the reply claims; it is not derived from the children saved with a
// page.
ReplicaItem item(int level, qint64 id, const QString& name, const QString& status = QStringLiteral("pending"),
                 int progress = 0, int childCount = 0)
{
    ReplicaItem row;
    row.level = level;
    row.id = id;
    row.name = name;
    row.status = status;
    row.progress = progress;
    row.childCount = childCount;
    return row;
}

// Keeps the order of the items. A missing name shows as "?", so it fails a comparison visibly
// instead of being read as an empty optional.
QStringList namesOf(const QList<ReplicaItem>& items)
{
    QStringList names;
    for (const ReplicaItem& row : items)
        names << row.name.value_or(QStringLiteral("?"));
    return names;
}

struct Replica {
    // directory must be declared before connection: members are initialised in order of
    // declaration, and the path is built from the folder.
    Replica() : connection(LocalSqliteConnection::open(directory.filePath("replica.db"), 1000).value())
    {
        // A failed QVERIFY leaves by a bare return, which a constructor allows. page() returns a
        // value, so it reports trouble with an empty optional instead.
        QVERIFY(ReplicaSchema::prepare(connection));
    }

    // Folds two outcomes into an empty result: a load that failed and a page that was never saved
    // or is gone.
    std::optional<ReplicaItemPage> page(int level, qint64 id)
    {
        auto loaded = ReplicaStore::loadItemPage(connection, level, id);
        if (!loaded || !loaded.value())
            return std::nullopt;
        return loaded.value()->value;
    }

    // Destroyed after the connection, so the database file is closed before its folder is deleted.
    QTemporaryDir directory;
    LocalSqliteConnection connection;
};

} // namespace

class ReplicaStoreTest : public QObject {
    Q_OBJECT

private slots:
    // An item is kept once by id: a newer reply about it, from any page, is what every page
    // reads back.
    void keepsEachItemOnceById()
    {
        Replica replica;
        // Three replies about project 1 follow, at 1000, 2000 and 3000. The last comes from the
        // list, not from the project's page, and has to win in both.
        QVERIFY(ReplicaStore::saveProjectList(replica.connection, {item(0, 1, "Site"), item(0, 2, "Budget")}, 1000));
        QVERIFY(ReplicaStore::saveItemPage(replica.connection, {item(0, 1, "Site", "in_progress", 50, 1),
                                                                {item(1, 10, "Maquettes", "completed", 100)}},
                                           2000));
        // The list says the project moved on; its page reads the same row.
        QVERIFY(ReplicaStore::saveProjectList(
            replica.connection, {item(0, 2, "Budget"), item(0, 1, "Site web", "completed", 100, 1)}, 3000));

        const auto list = ReplicaStore::loadProjectList(replica.connection);
        // The first test is for the Result, the second for the optional inside it.
        QVERIFY(list && list.value());
        // The order is that of the last list reply, which put Budget first, not the order of the
        // ids.
        QCOMPARE(namesOf(list.value()->value), (QStringList{"Budget", "Site web"}));
        QCOMPARE(list.value()->savedAtMs, 3000);
        const std::optional<ReplicaItemPage> project = replica.page(0, 1);
        QVERIFY(project);
        QCOMPARE(project->item.name, QStringLiteral("Site web"));
        QCOMPARE(project->item.status, QStringLiteral("completed"));
        QCOMPARE(project->item.progress, 100);
        // Re-listing the project kept what hangs below it.
        QCOMPARE(namesOf(project->children), QStringList{"Maquettes"});

        // A task's status from its sub-action's page shows in the calendar that lists it.
        ReplicaDatedTask dated{30, QStringLiteral("Relire"), QStringLiteral("pending"), QStringLiteral("2027-01-05"),
                               QStringLiteral("Site web"), QStringLiteral("#10B981")};
        QVERIFY(ReplicaStore::saveDatedTasks(replica.connection, "calendar:jan", {dated}, 4000));
        // The same task 30 under a new name and status. The due date is repeated so that the reply
        // still places it within January.
        ReplicaItem reread = item(3, 30, "Relu", "completed");
        reread.dueDate = QStringLiteral("2027-01-05");
        QVERIFY(ReplicaStore::saveItemPage(replica.connection, {item(2, 20, "Textes", "completed", 100, 1), {reread}},
                                           5000));
        const auto calendar =
            ReplicaStore::loadDatedTasks(replica.connection, "calendar:jan", {QDate(2027, 1, 1), QDate(2027, 1, 31)});
        QVERIFY(calendar && calendar.value());
        QCOMPARE(calendar.value()->value.size(), 1);
        QCOMPARE(calendar.value()->value.first().name, QStringLiteral("Relu"));
        QCOMPARE(calendar.value()->value.first().status, QStringLiteral("completed"));
        QCOMPARE(calendar.value()->value.first().dueDay, QStringLiteral("2027-01-05"));
        // The time belongs to the calendar list itself: the page saved at 5000 changed the task
        // but did not make the list newer.
        QCOMPARE(calendar.value()->savedAtMs, 4000);
    }

    // Offline, the calendar and the upcoming tasks are what the server would list: tasks
    // created offline among them, each by its day now, completed ones out of the upcoming
    // list, under their project's name now, by day then id (a temporary id after the
    // server's, in the order of creation).
    void datedListsFollowTheChangesMadeOffline()
    {
        Replica replica;
        // The pages are saved from the project down to the tasks, so that a task can be traced to
        // its project. The rename further on depends on this link.
        ReplicaItem project = item(0, 1, "Site", "pending", 0, 1);
        project.color = QStringLiteral("#10B981");
        QVERIFY(ReplicaStore::saveProjectList(replica.connection, {project}, 1000));
        QVERIFY(ReplicaStore::saveItemPage(replica.connection, {project, {item(1, 10, "Maquettes", "pending", 0, 1)}}, 1000));
        QVERIFY(ReplicaStore::saveItemPage(replica.connection,
                                           {item(1, 10, "Maquettes", "pending", 0, 1), {item(2, 20, "Écrans", "pending", 0, 3)}},
                                           1000));
        // Blog gets a due date with a time part in February, so it is absent from the January list
        // saved below until an offline edit moves it.
        const auto task = [](qint64 id, const char* name, const char* due) {
            ReplicaItem row = item(3, id, QString::fromUtf8(name));
            row.dueDate = QString::fromLatin1(due);
            return row;
        };
        QVERIFY(ReplicaStore::saveItemPage(
            replica.connection,
            {item(2, 20, "Écrans", "pending", 0, 3),
             {task(30, "Accueil", "2027-01-05"), task(31, "Contact", "2027-01-20"), task(32, "Blog", "2027-02-10T00:00:00")}},
            1000));
        const auto dated = [](qint64 id, const char* name, const char* day) {
            return ReplicaDatedTask{id, QString::fromUtf8(name), QStringLiteral("pending"), QString::fromLatin1(day),
                                    QStringLiteral("Site"), QStringLiteral("#10B981")};
        };
        // A task known from the lists alone, its project only named there.
        const ReplicaDatedTask elsewhere{40, QStringLiteral("Devis"), QStringLiteral("pending"), QStringLiteral("2027-01-08"),
                                         QStringLiteral("Budget"), QStringLiteral("#EF4444")};
        QVERIFY(ReplicaStore::saveDatedTasks(replica.connection, "calendar:jan",
                                             {dated(30, "Accueil", "2027-01-05"), elsewhere, dated(31, "Contact", "2027-01-20")},
                                             2000));
        QVERIFY(ReplicaStore::saveDatedTasks(replica.connection, "upcoming",
                                             {dated(30, "Accueil", "2027-01-05"), elsewhere, dated(31, "Contact", "2027-01-20")},
                                             2000));

        using Kind = ReplicaEdit::Kind;
        // Numbers the idempotency keys, so that each recorded change has its own: key-1, key-2 and
        // so on.
        int keys = 0;
        // Records one offline change and returns the id to use afterwards: the temporary one for a
        // creation, otherwise the id passed in, or 0 on failure.
        const auto edit = [&](Kind kind, int level, qint64 id, qint64 parentId, std::optional<QString> name,
                              std::optional<QString> dueDate) {
            ReplicaEdit change;
            change.kind = kind;
            change.level = level;
            change.id = id;
            change.parentId = parentId;
            change.name = std::move(name);
            change.dueDate = std::move(dueDate);
            OutboxEntry entry;
            entry.idempotencyKey = QStringLiteral("key-%1").arg(++keys);
            entry.kind = kind;
            entry.level = level;
            // A new item has no id yet, so a creation is aimed at its parent.
            entry.targetId = kind == Kind::Create ? parentId : id;
            const Result<OutboxEntry> recorded = ReplicaOutbox::record(replica.connection, change, entry, 3000);
            // The lambda returns a value, so QVERIFY with its bare return does not fit. qFail()
            // records the failure and lets the lambda go on to return 0.
            if (!recorded)
                QTest::qFail(qPrintable(recorded.error()), __FILE__, __LINE__);
            return recorded ? recorded.value().createdId.value_or(id) : 0;
        };
        const qint64 created = edit(Kind::Create, 3, 0, 20, QStringLiteral("Mentions"), QStringLiteral("2027-01-05"));
        const qint64 later = edit(Kind::Create, 3, 0, 20, QStringLiteral("Plan"), QStringLiteral("2027-01-05"));
        // No day, so it must appear in neither list; the next task has a day outside both ranges.
        edit(Kind::Create, 3, 0, 20, QStringLiteral("Sans date"), std::nullopt);
        edit(Kind::Create, 3, 0, 20, QStringLiteral("En mars"), QStringLiteral("2027-03-01"));
        // Temporary ids are negative and count down. With -1 and -2, a plain sort by id would put
        // Plan first, yet the lists must show Mentions before Plan.
        QVERIFY(created < 0 && later < created);
        // Accueil moves from 5 to 25 January and so changes place. Blog comes from February to 10
        // January and must enter lists whose saved replies never held it.
        edit(Kind::Update, 3, 30, 0, std::nullopt, QStringLiteral("2027-01-25"));
        edit(Kind::Update, 3, 32, 0, std::nullopt, QStringLiteral("2027-01-10"));
        edit(Kind::Complete, 3, 31, 0, std::nullopt, std::nullopt);
        edit(Kind::Update, 0, 1, 0, QStringLiteral("Site web"), std::nullopt);

        // Writes each row as one string of day, name, status, project and colour, so a failed
        // comparison shows the whole line.
        const auto listed = [&](const char* key, const DatedRange& range) {
            QStringList rows;
            const auto loaded = ReplicaStore::loadDatedTasks(replica.connection, QString::fromLatin1(key), range);
            if (!loaded || !loaded.value()) {
                QTest::qFail("the list was not read", __FILE__, __LINE__);
                return rows;
            }
            for (const ReplicaDatedTask& row : loaded.value()->value)
                rows << QStringLiteral("%1 %2 %3 %4 %5")
                            .arg(row.dueDay.value_or("?"), row.name.value_or("?"), row.status,
                                 row.projectName.value_or("?"), row.projectColor.value_or("?"));
            return rows;
        };
        // Contact stays here although completed. Site has become "Site web" on its tasks, while
        // Devis keeps Budget, the project name that came with its own list entry.
        QCOMPARE(listed("calendar:jan", {QDate(2027, 1, 1), QDate(2027, 1, 31)}),
                 (QStringList{"2027-01-05 Mentions pending Site web #10B981", "2027-01-05 Plan pending Site web #10B981",
                              "2027-01-08 Devis pending Budget #EF4444", "2027-01-10 Blog pending Site web #10B981",
                              "2027-01-20 Contact completed Site web #10B981",
                              "2027-01-25 Accueil pending Site web #10B981"}));
        // The range starts on 6 January, which drops Mentions and Plan on the 5th. Contact on the
        // 20th is within it but completed, and the true flag leaves such tasks out.
        QCOMPARE(listed("upcoming", {QDate(2027, 1, 6), QDate(2027, 2, 5), true}),
                 (QStringList{"2027-01-08 Devis pending Budget #EF4444", "2027-01-10 Blog pending Site web #10B981",
                              "2027-01-25 Accueil pending Site web #10B981"}));

        // Deleted offline: gone from both.
        edit(Kind::Delete, 3, created, 0, std::nullopt, std::nullopt);
        // Deleting the sub-action must take the tasks below it too: Plan, Accueil, Contact and
        // Blog. Devis hangs elsewhere and remains.
        edit(Kind::Delete, 2, 20, 0, std::nullopt, std::nullopt);
        QCOMPARE(listed("calendar:jan", {QDate(2027, 1, 1), QDate(2027, 1, 31)}),
                 QStringList{"2027-01-08 Devis pending Budget #EF4444"});

        // A newer reply of the list sets its tasks' days.
        QVERIFY(ReplicaStore::saveDatedTasks(replica.connection, "calendar:jan", {dated(40, "Devis", "2027-01-09")}, 4000));
        // The reply also replaces the project text: dated() says "Site", so Budget gives way to
        // it. The rename to "Site web" does not apply, as this task is not linked to project 1.
        QCOMPARE(listed("calendar:jan", {QDate(2027, 1, 1), QDate(2027, 1, 31)}),
                 QStringList{"2027-01-09 Devis pending Site #10B981"});
    }

    // A newer reply of a page replaces its children: those it no longer lists go, with
    // everything below them; those it still lists keep their own children.
    void aNewerReplyReplacesTheChildren()
    {
        Replica replica;
        QVERIFY(ReplicaStore::saveProjectList(replica.connection, {item(0, 1, "Site"), item(0, 2, "Budget")}, 1000));
        // These replies build the branches 1-10-20 and 1-11-21 under Site, and 2-12 under Budget,
        // so that each removal below has something to take and something to spare.
        QVERIFY(ReplicaStore::saveItemPage(replica.connection,
                                           {item(0, 1, "Site"), {item(1, 10, "Ancienne"), item(1, 11, "Gardée")}}, 1000));
        QVERIFY(ReplicaStore::saveItemPage(replica.connection, {item(1, 11, "Gardée"), {item(2, 21, "Sous")}}, 1000));
        QVERIFY(ReplicaStore::saveItemPage(replica.connection, {item(1, 10, "Ancienne"), {item(2, 20, "Perdue")}}, 1000));
        QVERIFY(ReplicaStore::saveItemPage(replica.connection, {item(0, 2, "Budget"), {item(1, 12, "Devis")}}, 1000));

        // Action 10 is missing from this reply and 13 is new. Action 11 is listed again, without
        // any word about its own children.
        QVERIFY(ReplicaStore::saveItemPage(replica.connection,
                                           {item(0, 1, "Site"), {item(1, 11, "Gardée"), item(1, 13, "Nouvelle")}}, 2000));
        QCOMPARE(namesOf(replica.page(0, 1)->children), (QStringList{"Gardée", "Nouvelle"}));
        QVERIFY(!replica.page(1, 10));
        QVERIFY(!replica.page(2, 20).has_value());
        // Sous came from the earlier page of action 11, so replacing the row of 11 must not clear
        // what lies below it.
        QCOMPARE(namesOf(replica.page(1, 11)->children), QStringList{"Sous"});

        // A project the list no longer holds goes with its whole subtree.
        QVERIFY(ReplicaStore::saveProjectList(replica.connection, {item(0, 1, "Site")}, 3000));
        QVERIFY(!replica.page(0, 2));
        QVERIFY(!replica.page(1, 12));
        // Site is still in the list, so the shorter list must leave its action and that action's
        // page in place.
        QVERIFY(replica.page(1, 11));
    }

    // A page whose reply never arrived has nothing in the replica, even when its item is
    // known from its parent's page; nor does a list that was never received.
    void nothingForWhatWasNeverReceived()
    {
        Replica replica;
        // Comparing value() with nullopt asks for a load that succeeded and found nothing; an
        // empty list would mean that a reply without entries had arrived.
        QVERIFY(ReplicaStore::loadProjectList(replica.connection).value() == std::nullopt);
        QVERIFY(ReplicaStore::loadFigures(replica.connection).value() == std::nullopt);
        QVERIFY(ReplicaStore::loadDatedTasks(replica.connection, "upcoming", {QDate(2027, 1, 1), QDate(2027, 1, 31), true})
                    .value()
                == std::nullopt);
        // Action 10 is now known as a child of project 1, but no reply about its own page was
        // saved, so page(1, 10) has to stay empty.
        QVERIFY(ReplicaStore::saveItemPage(replica.connection, {item(0, 1, "Site"), {item(1, 10, "Maquettes")}}, 1000));
        QVERIFY(!replica.page(1, 10));
        // The home page's first projects alone are no project list.
        QVERIFY(ReplicaStore::saveLeadingProjects(replica.connection, {item(0, 1, "Site")}, 1000));
        // Project 1 is stored by now, yet the full list must still count as not received;
        // otherwise one project would pass for all of them.
        QVERIFY(ReplicaStore::loadProjectList(replica.connection).value() == std::nullopt);
        QCOMPARE(namesOf(ReplicaStore::loadLeadingProjects(replica.connection, 4).value()->value), QStringList{"Site"});
    }
};

QTEST_GUILESS_MAIN(ReplicaStoreTest)
#include "replica_store_test.moc"
