// Display rows replaced whole signal only what changed, so that a view keeps its delegates.
#include "core/gadget_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// A plain value type whose properties are reachable through its static meta-object, which is what
// the model is built from.
struct Row {
    // The macro ends with a private section, so the public: further down is needed for the tests
    // to reach the members.
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(int total MEMBER total)

public:
    QString name;
    int total = 0;

    // Rows are equal when both name and total match; comparing the rows read back with the
    // expected ones relies on it.
    friend bool operator==(const Row&, const Row&) = default;
};

// Each total is the position in the list, so rows({"a", "b"}) gives totals 0 and 1. The same name
// at the same position makes equal rows in two separate lists.
QList<Row> rows(std::initializer_list<const char*> names)
{
    QList<Row> made;
    for (const char* name : names)
        made.append({QString::fromLatin1(name), int(made.size())});
    return made;
}

} // namespace

class GadgetListModelTest : public QObject {
    Q_OBJECT

private slots:
    void rolesAreThePropertiesOfTheRow()
    {
        GadgetListModel model(Row::staticMetaObject);
        model.setRows(rows({"a", "b"}));
        const QHash<int, QByteArray> roles = model.roleNames();
        QCOMPARE(roles.size(), 2);
        // Role numbers are looked up by property name, so the test does not depend on how the
        // model numbers them.
        QCOMPARE(model.data(model.index(1), roles.key("name")).toString(), QStringLiteral("b"));
        QCOMPARE(model.data(model.index(1), roles.key("total")).toInt(), 1);
        // A role that is not a property of the row gives an invalid QVariant, even the usual
        // display role.
        QVERIFY(!model.data(model.index(1), Qt::DisplayRole).isValid());
        QCOMPARE(model.row<Row>(0).name, QStringLiteral("a"));
    }

    // Each replacement: which rows changed, and the rows added or removed at the end.
    void replacingTheRowsSignalsOnlyWhatChanged_data()
    {
        QTest::addColumn<QList<Row>>("before");
        QTest::addColumn<QList<Row>>("after");
        QTest::addColumn<QList<int>>("changed");
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("removed");
        QTest::newRow("same rows") << rows({"a", "b"}) << rows({"a", "b"}) << QList<int>{} << 0 << 0;
        // Both versions of row 1 have total 1, so the name alone makes the difference.
        QTest::newRow("one renamed") << rows({"a", "b", "c"}) << rows({"a", "x", "c"}) << QList<int>{1} << 0 << 0;
        QTest::newRow("two added") << rows({"a"}) << rows({"a", "b", "c"}) << QList<int>{} << 2 << 0;
        // Rows are matched by position: row 1 goes from b to x, and row 2 is taken off the end.
        QTest::newRow("one removed, one changed") << rows({"a", "b", "c"}) << rows({"a", "x"}) << QList<int>{1} << 0 << 1;
        QTest::newRow("emptied") << rows({"a", "b"}) << QList<Row>{} << QList<int>{} << 0 << 2;
        QTest::newRow("filled") << QList<Row>{} << rows({"a"}) << QList<int>{} << 1 << 0;
    }

    void replacingTheRowsSignalsOnlyWhatChanged()
    {
        QFETCH(QList<Row>, before);
        QFETCH(QList<Row>, after);
        QFETCH(QList<int>, changed);
        QFETCH(int, inserted);
        QFETCH(int, removed);

        GadgetListModel model(Row::staticMetaObject);
        // Watches the model during the changes below and reports breaches of the item model
        // contract as test failures.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Filled before the spies exist, so they record the second replacement alone.
        model.setRows(before);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy counts(&model, &GadgetListModel::countChanged);

        model.setRows(after);

        QList<int> changedRows;
        // Argument 0 is the top-left index, so each signal contributes the first row of its range.
        for (const QList<QVariant>& change : changes)
            changedRows.append(change.at(0).toModelIndex().row());
        QCOMPARE(changedRows, changed);
        // Arguments 1 and 2 are the first and last row, both included: adding two rows after one
        // gives 1 to 2, hence 2 - 1 + 1 = 2.
        QCOMPARE(inserts.isEmpty() ? 0 : inserts.at(0).at(2).toInt() - inserts.at(0).at(1).toInt() + 1, inserted);
        QCOMPARE(removals.isEmpty() ? 0 : removals.at(0).at(2).toInt() - removals.at(0).at(1).toInt() + 1, removed);
        // The counts above read the first signal alone, so a second one has to be ruled out.
        QVERIFY(inserts.size() <= 1 && removals.size() <= 1);
        QCOMPARE(resets.size(), 0);
        // Three rows replaced by two give one count signal; two replaced by two give none, even if
        // a row changed.
        QCOMPARE(counts.size(), before.size() == after.size() ? 0 : 1);
        QCOMPARE(model.count(), after.size());
        for (int index = 0; index < after.size(); ++index)
            QCOMPARE(model.row<Row>(index), after.at(index));
    }

    // Rows of another list: one reset, whatever the rows share with the ones before; the
    // count is signalled only when it changes.
    void resettingTheRowsIsOneReset()
    {
        GadgetListModel model(Row::staticMetaObject);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(rows({"a", "b"}));
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy counts(&model, &GadgetListModel::countChanged);

        // Two rows again, so the count stays silent although b became x.
        model.resetRows(rows({"a", "x"}));
        QCOMPARE(resets.size(), 1);
        QCOMPARE(counts.size(), 0);
        model.resetRows(rows({"c", "d", "e"}));
        // Spies accumulate: this is the first reset plus the second, while the count moved just
        // once, from 2 to 3.
        QCOMPARE(resets.size(), 2);
        QCOMPARE(counts.size(), 1);
        QVERIFY(changes.isEmpty() && inserts.isEmpty());
        QCOMPARE(model.count(), 3);
        QCOMPARE(model.row<Row>(2).name, QStringLiteral("e"));
    }
};

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(GadgetListModelTest)
#include "gadget_list_model_test.moc"
