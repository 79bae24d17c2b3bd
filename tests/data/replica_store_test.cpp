#include "data/database/local_sqlite_connection.h"
#include "data/replica/replica_schema.h"
#include "data/replica/replica_store.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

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

QStringList namesOf(const QList<ReplicaItem>& items)
{
    QStringList names;
    for (const ReplicaItem& row : items)
        names << row.name.value_or(QStringLiteral("?"));
    return names;
}

struct Replica {
    Replica() : connection(LocalSqliteConnection::open(directory.filePath("replica.db"), 1000).value())
    {
        QVERIFY(ReplicaSchema::prepare(connection));
    }

    std::optional<ReplicaItemPage> page(int level, qint64 id)
    {
        auto loaded = ReplicaStore::loadItemPage(connection, level, id);
        if (!loaded || !loaded.value())
            return std::nullopt;
        return loaded.value()->value;
    }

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
        QVERIFY(ReplicaStore::saveProjectList(replica.connection, {item(0, 1, "Site"), item(0, 2, "Budget")}, 1000));
        QVERIFY(ReplicaStore::saveItemPage(replica.connection, {item(0, 1, "Site", "in_progress", 50, 1),
                                                                {item(1, 10, "Maquettes", "completed", 100)}},
                                           2000));
        // The list says the project moved on; its page reads the same row.
        QVERIFY(ReplicaStore::saveProjectList(
            replica.connection, {item(0, 2, "Budget"), item(0, 1, "Site web", "completed", 100, 1)}, 3000));

        const auto list = ReplicaStore::loadProjectList(replica.connection);
        QVERIFY(list && list.value());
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
        QVERIFY(ReplicaStore::saveItemPage(replica.connection, {item(2, 20, "Textes", "completed", 100, 1),
                                                                {item(3, 30, "Relu", "completed")}},
                                           5000));
        const auto calendar = ReplicaStore::loadDatedTasks(replica.connection, "calendar:jan");
        QVERIFY(calendar && calendar.value());
        QCOMPARE(calendar.value()->value.size(), 1);
        QCOMPARE(calendar.value()->value.first().name, QStringLiteral("Relu"));
        QCOMPARE(calendar.value()->value.first().status, QStringLiteral("completed"));
        QCOMPARE(calendar.value()->value.first().dueDay, QStringLiteral("2027-01-05"));
        QCOMPARE(calendar.value()->savedAtMs, 4000);
    }

    // A newer reply of a page replaces its children: those it no longer lists go, with
    // everything below them; those it still lists keep their own children.
    void aNewerReplyReplacesTheChildren()
    {
        Replica replica;
        QVERIFY(ReplicaStore::saveProjectList(replica.connection, {item(0, 1, "Site"), item(0, 2, "Budget")}, 1000));
        QVERIFY(ReplicaStore::saveItemPage(replica.connection,
                                           {item(0, 1, "Site"), {item(1, 10, "Ancienne"), item(1, 11, "Gardée")}}, 1000));
        QVERIFY(ReplicaStore::saveItemPage(replica.connection, {item(1, 11, "Gardée"), {item(2, 21, "Sous")}}, 1000));
        QVERIFY(ReplicaStore::saveItemPage(replica.connection, {item(1, 10, "Ancienne"), {item(2, 20, "Perdue")}}, 1000));
        QVERIFY(ReplicaStore::saveItemPage(replica.connection, {item(0, 2, "Budget"), {item(1, 12, "Devis")}}, 1000));

        QVERIFY(ReplicaStore::saveItemPage(replica.connection,
                                           {item(0, 1, "Site"), {item(1, 11, "Gardée"), item(1, 13, "Nouvelle")}}, 2000));
        QCOMPARE(namesOf(replica.page(0, 1)->children), (QStringList{"Gardée", "Nouvelle"}));
        QVERIFY(!replica.page(1, 10));
        QVERIFY(!replica.page(2, 20).has_value());
        QCOMPARE(namesOf(replica.page(1, 11)->children), QStringList{"Sous"});

        // A project the list no longer holds goes with its whole subtree.
        QVERIFY(ReplicaStore::saveProjectList(replica.connection, {item(0, 1, "Site")}, 3000));
        QVERIFY(!replica.page(0, 2));
        QVERIFY(!replica.page(1, 12));
        QVERIFY(replica.page(1, 11));
    }

    // A page whose reply never arrived has nothing in the replica, even when its item is
    // known from its parent's page; nor does a list that was never received.
    void nothingForWhatWasNeverReceived()
    {
        Replica replica;
        QVERIFY(ReplicaStore::loadProjectList(replica.connection).value() == std::nullopt);
        QVERIFY(ReplicaStore::loadFigures(replica.connection).value() == std::nullopt);
        QVERIFY(ReplicaStore::loadDatedTasks(replica.connection, "upcoming").value() == std::nullopt);
        QVERIFY(ReplicaStore::saveItemPage(replica.connection, {item(0, 1, "Site"), {item(1, 10, "Maquettes")}}, 1000));
        QVERIFY(!replica.page(1, 10));
        // The home page's first projects alone are no project list.
        QVERIFY(ReplicaStore::saveLeadingProjects(replica.connection, {item(0, 1, "Site")}, 1000));
        QVERIFY(ReplicaStore::loadProjectList(replica.connection).value() == std::nullopt);
        QCOMPARE(namesOf(ReplicaStore::loadLeadingProjects(replica.connection, 4).value()->value), QStringList{"Site"});
    }
};

QTEST_GUILESS_MAIN(ReplicaStoreTest)
#include "replica_store_test.moc"
