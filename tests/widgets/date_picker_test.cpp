/*
 * Opens the date picker above a form dialog in a window and drives it with keys and clicks, as a
 * user would. Each test creates a PickerScene, opens it with an initial date and a range, acts on
 * it, then compares the day selected inside the picker with the date handed back to the form and
 * with the counts of picks and cancels. The selected day changes with every move, whereas the date
 * handed back changes only on a pick. The program has its own main so that the time zone is set
 * before Qt starts.
 */
#include "shell/navigator.h"
#include "core/french_dates.h"
#include "widgets/date_picker_model.h"
#include "support/quick_window_fixture.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

namespace {

// A picker opened from a form dialog, as the pages use it. Its dates come from, and its
// choice goes to, C++ QDate properties (two spare models), so that what crosses QML's own
// date type is checked too.
const QByteArray kScene = R"(
Item {
    property int picks: 0
    property int cancels: 0

    DatePickerModel { id: form; objectName: "form" }
    DatePickerModel { id: chosen; objectName: "chosen" }

    AppDialog {
        id: dialog
        objectName: "formDialog"
        title: "Nouvelle tâche"
        contentItem: AppButton {
            objectName: "openPicker"
            text: "Échéance"
            onClicked: picker.open()
        }
    }
    DatePicker {
        id: picker
        objectName: "picker"
        selectedDate: form.initialDate
        minimumDate: form.minimumDate
        maximumDate: form.maximumDate
        today: form.today
        onPicked: date => { chosen.initialDate = date; picks += 1; }
        onCancelled: cancels += 1
    }
}
)";

// Holds the window and the scene for one test. The pointers are borrowed from the shown scene and
// stay null until open() has filled them; the helpers below use them unchecked, so open() must
// have succeeded first.
struct PickerScene {
    QuickWindowFixture ui{QSize(800, 700)};
    DatePickerModel* form = nullptr;
    QObject* picker = nullptr;

    // Shows the scene with `today` and the range, and opens the picker on `initial`.
    bool open(QDate initial, QDate minimum = {}, QDate maximum = {}, QDate today = QDate(2026, 12, 15))
    {
        if (!ui.show(kScene))
            return false;
        form = ui.root->findChild<DatePickerModel*>("form");
        picker = ui.object("picker");
        // The dates are set on the form model, from which the picker's bindings take them, and all
        // are in place before the picker opens. A null minimum or maximum leaves that side
        // unbounded.
        form->setToday(today);
        form->setInitialDate(initial);
        form->setMinimumDate(minimum);
        form->setMaximumDate(maximum);
        // The dialog opens first so that the picker comes up above it, as it does in use.
        QMetaObject::invokeMethod(ui.object("formDialog"), "open");
        if (!QTest::qWaitFor([&] { return ui.find("openPicker") != nullptr; }))
            return false;
        // Called directly instead of clicking the button, which keeps the setup independent of the
        // button's position.
        QMetaObject::invokeMethod(picker, "open");
        return QTest::qWaitFor([&] { return picker->property("opened").toBool(); });
    }

    // Finds the picker's own model, which is separate from the scene's "form" and "chosen" models.
    DatePickerModel* calendar() const { return picker->findChild<DatePickerModel*>("datePickerModel"); }
    QDate selected() const { return calendar()->selectedDate(); }
    // The scene stores a picked date as the initial date of the "chosen" model, so this is the
    // date after its way back through QML.
    QDate chosen() const { return ui.root->findChild<DatePickerModel*>("chosen")->initialDate(); }
    int picks() const { return ui.root->property("picks").toInt(); }
    int cancels() const { return ui.root->property("cancels").toInt(); }
    QString text(const char* name) const { return ui.find(QString::fromLatin1(name))->property("text").toString(); }
    QQuickItem* day(const QDate& date) const
    {
        // Cells are named by their position in the grid, not by date, so the date is first turned
        // into a row. The same date has another row once another month is shown, and one outside
        // the 42 days shown gives null.
        const int row = calendar()->days()->indexOf(date);
        return row < 0 ? nullptr : ui.find(QStringLiteral("datePickerDay%1").arg(row));
    }
    // Sent to the window, so the key reaches whichever item has the focus, as a real key press
    // does.
    void press(Qt::Key key) { QTest::keyClick(&ui.window, key); }
};

// The name a screen reader would be given, or an empty string if the item has no accessible node.
QString spokenName(QQuickItem* item)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

} // namespace

// Runs in São Paulo time (see main): a day crossing QML's date type as the start of the UTC
// day would show there as the day before.
class DatePickerTest : public QObject {
    Q_OBJECT

private slots:
    void keysMoveTheDay_data()
    {
        QTest::addColumn<QDate>("initial");
        QTest::addColumn<QDate>("minimum");
        QTest::addColumn<QDate>("maximum");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QDate>("expected");
        QTest::addColumn<QString>("monthTitle");
        // A null date, standing for "no bound" in the range columns and for "no initial date" in
        // the first one.
        const QDate open;
        const QDate jan31(2026, 1, 31);
        QTest::newRow("right into the next month")
            << jan31 << open << open << QList<int>{Qt::Key_Right} << QDate(2026, 2, 1) << "Février 2026";
        QTest::newRow("left back again") << jan31 << open << open << QList<int>{Qt::Key_Right, Qt::Key_Left}
                                         << jan31 << "Janvier 2026";
        QTest::newRow("down a week") << jan31 << open << open << QList<int>{Qt::Key_Down} << QDate(2026, 2, 7)
                                     << "Février 2026";
        // Seven days before 3 January 2026 is 27 December 2025, so the title must change its year
        // as well as its month.
        QTest::newRow("up a week into the previous year")
            << QDate(2026, 1, 3) << open << open << QList<int>{Qt::Key_Up} << QDate(2025, 12, 27) << "Décembre 2025";
        // February 2026 has no 31st, so the move lands on the last day of the month, the 28th.
        QTest::newRow("page down clamps 31 January") << jan31 << open << open << QList<int>{Qt::Key_PageDown}
                                                     << QDate(2026, 2, 28) << "Février 2026";
        QTest::newRow("page down to a leap February") << QDate(2024, 1, 31) << open << open
                                                      << QList<int>{Qt::Key_PageDown} << QDate(2024, 2, 29)
                                                      << "Février 2024";
        QTest::newRow("page up keeps the day") << QDate(2026, 3, 15) << open << open << QList<int>{Qt::Key_PageUp}
                                               << QDate(2026, 2, 15) << "Février 2026";
        // One month on from 31 January would be 28 February, but the maximum cuts it back to the
        // 10th.
        QTest::newRow("page down stops at the maximum")
            << jan31 << open << QDate(2026, 2, 10) << QList<int>{Qt::Key_PageDown} << QDate(2026, 2, 10)
            << "Février 2026";
        // Up from the 17th would reach the 10th and is held at the 15th; Left then has nowhere to
        // go and leaves the day there.
        QTest::newRow("arrows stop at the minimum") << QDate(2026, 12, 17) << QDate(2026, 12, 15) << open
                                                    << QList<int>{Qt::Key_Up, Qt::Key_Left} << QDate(2026, 12, 15)
                                                    << "Décembre 2026";
        // Today is 15 December 2026, the default in PickerScene::open().
        QTest::newRow("home goes to today") << jan31 << open << open << QList<int>{Qt::Key_Home}
                                            << QDate(2026, 12, 15) << "Décembre 2026";
        // Today lies past the maximum, so Home goes to the nearest day allowed.
        QTest::newRow("home stops at the maximum") << jan31 << open << QDate(2026, 6, 30)
                                                   << QList<int>{Qt::Key_Home} << QDate(2026, 6, 30) << "Juin 2026";
        QTest::newRow("no initial date opens on today") << open << open << open << QList<int>{}
                                                        << QDate(2026, 12, 15) << "Décembre 2026";
        // Today, 15 December 2026, comes before the minimum, so the picker opens on the minimum
        // instead.
        QTest::newRow("no initial date, today below the range")
            << open << QDate(2027, 1, 10) << open << QList<int>{} << QDate(2027, 1, 10) << "Janvier 2027";
    }

    void keysMoveTheDay()
    {
        QFETCH(QDate, initial);
        QFETCH(QDate, minimum);
        QFETCH(QDate, maximum);
        QFETCH(QList<int>, keys);
        QFETCH(QDate, expected);
        QFETCH(QString, monthTitle);
        PickerScene scene;
        QVERIFY(scene.open(initial, minimum, maximum));

        // For a row without keys the loop does nothing, and the checks apply to the day the picker
        // opened on.
        for (int key : keys)
            scene.press(Qt::Key(key));

        QCOMPARE(scene.selected(), expected);
        QCOMPARE(scene.text("datePickerMonthTitle"), monthTitle);
        // The chosen day holds the keyboard focus, so the next arrow starts from it.
        QCOMPARE(scene.ui.window.activeFocusItem(), scene.day(expected));
        // Return picks the focused day; comparing the date that arrives in the form also catches a
        // day lost on the way through QML.
        scene.press(Qt::Key_Return);
        QCOMPARE(scene.picks(), 1);
        QCOMPARE(scene.chosen(), expected);
    }

    void anInitialDateOutsideTheRangeWidensIt()
    {
        PickerScene scene;
        // An overdue task: its date lies before today, the earliest date offered otherwise.
        QVERIFY(scene.open(QDate(2026, 12, 1), QDate(2026, 12, 15), QDate(2027, 6, 30)));
        QCOMPARE(scene.text("datePickerSelectedTitle"), QStringLiteral("Mardi 1 décembre 2026"));
        QVERIFY(scene.day(QDate(2026, 12, 1))->isEnabled());
        // The range is widened as a whole, from 1 December on: the days between the initial date
        // and the requested minimum can be chosen too, not just the initial date.
        QVERIFY(scene.day(QDate(2026, 12, 10))->isEnabled());
        // 30 November is visible as the first cell of the December grid, but lies below the
        // widened range.
        QVERIFY(!scene.day(QDate(2026, 11, 30))->isEnabled());
        QVERIFY(!scene.ui.find("datePickerPreviousMonth")->isEnabled());

        // The day is already at the lower edge, so Left leaves it on 1 December.
        scene.press(Qt::Key_Left);
        QCOMPARE(scene.selected(), QDate(2026, 12, 1));
        // A week down is 8 December, still before the requested minimum of the 15th, and it is
        // accepted as a pick.
        scene.press(Qt::Key_Down);
        scene.press(Qt::Key_Return);
        QCOMPARE(scene.chosen(), QDate(2026, 12, 8));
    }

    void aDisabledDayCannotBeClicked()
    {
        PickerScene scene;
        QVERIFY(scene.open(QDate(2026, 12, 18), QDate(2026, 12, 15)));
        // The 14th is one day below the minimum, so the click must leave the selection where it
        // was.
        scene.ui.click(scene.day(QDate(2026, 12, 14)));
        QCOMPARE(scene.selected(), QDate(2026, 12, 18));
        // A click on an enabled day only selects it; the date reaches the form through the OK
        // button.
        scene.ui.click(scene.day(QDate(2026, 12, 24)));
        QCOMPARE(scene.selected(), QDate(2026, 12, 24));
        scene.ui.click(scene.ui.find("datePickerOk"));
        // Closing may take some time, so the test waits for the picker to disappear rather than
        // checking at once.
        QTRY_VERIFY(!scene.picker->property("visible").toBool());
        QCOMPARE(scene.chosen(), QDate(2026, 12, 24));
        QCOMPARE(scene.cancels(), 0);
    }

    void theMonthButtonsMoveByAMonth()
    {
        PickerScene scene;
        // The 31st and a maximum in mid March make both limits show: the first step is cut by the
        // length of February, the second by the maximum, since 28 March is past the 20th.
        QVERIFY(scene.open(QDate(2026, 1, 31), {}, QDate(2026, 3, 20)));
        scene.ui.click(scene.ui.find("datePickerNextMonth"));
        QCOMPARE(scene.selected(), QDate(2026, 2, 28));
        scene.ui.click(scene.ui.find("datePickerNextMonth"));
        QCOMPARE(scene.selected(), QDate(2026, 3, 20));
        QVERIFY(!scene.ui.find("datePickerNextMonth")->isEnabled());
        // The step back counts from the day now selected, 20 March, so it gives 20 February and
        // not the 28th passed on the way.
        scene.ui.click(scene.ui.find("datePickerPreviousMonth"));
        QCOMPARE(scene.selected(), QDate(2026, 2, 20));
    }

    void enterPicksAndEscapeCancelsOnlyThePicker()
    {
        PickerScene scene;
        QVERIFY(scene.open(QDate(2026, 12, 15)));
        Navigator* navigator = scene.ui.registry.context.navigator();
        // The form dialog and the picker are both counted as open.
        QCOMPARE(navigator->openPopupCount(), 2);

        // Moves to the 16th before cancelling, so that the reopened picker has a move to forget.
        scene.press(Qt::Key_Right);
        scene.press(Qt::Key_Escape);
        QTRY_VERIFY(!scene.picker->property("visible").toBool());
        QCOMPARE(scene.cancels(), 1);
        QCOMPARE(scene.picks(), 0);
        // Escape must stop at the picker: the dialog beneath stays visible and remains the one
        // popup counted.
        QVERIFY(scene.ui.object("formDialog")->property("visible").toBool());
        QCOMPARE(navigator->openPopupCount(), 1);

        // Reopened, it forgets the moves of the cancelled visit.
        scene.ui.click(scene.ui.find("openPicker"));
        QTRY_VERIFY(scene.picker->property("opened").toBool());
        QCOMPARE(scene.selected(), QDate(2026, 12, 15));
        scene.press(Qt::Key_Right);
        // Key_Enter is the keypad's key, distinct from the Key_Return used in the other tests;
        // both must pick.
        scene.press(Qt::Key_Enter);
        QTRY_VERIFY(!scene.picker->property("visible").toBool());
        QCOMPARE(scene.picks(), 1);
        // Still the one cancel from before: closing by a pick does not count as another.
        QCOMPARE(scene.cancels(), 1);
        QCOMPARE(scene.chosen(), QDate(2026, 12, 16));
        QVERIFY(scene.ui.object("formDialog")->property("visible").toBool());

        scene.ui.click(scene.ui.find("openPicker"));
        QTRY_VERIFY(scene.picker->property("opened").toBool());
        // The Cancel button must have the same effect as Escape, raising the cancels to 2 and
        // leaving the picks at 1.
        scene.ui.click(scene.ui.find("datePickerCancel"));
        QTRY_VERIFY(!scene.picker->property("visible").toBool());
        QCOMPARE(scene.cancels(), 2);
        QCOMPARE(scene.picks(), 1);
    }

    void everyControlIsNamedForScreenReaders()
    {
        PickerScene scene;
        QVERIFY(scene.open(QDate(2026, 12, 15)));
        // On opening, the focus is already on the chosen day, so its full date is the name given
        // for the focused item.
        QCOMPARE(spokenName(scene.ui.window.activeFocusItem()), QStringLiteral("15 décembre 2026"));
        // 3 January 2027 is shown at the end of the December grid, and its name must carry its own
        // month and year, not those of the title.
        QCOMPARE(spokenName(scene.day(QDate(2027, 1, 3))), QStringLiteral("3 janvier 2027"));
        QCOMPARE(spokenName(scene.ui.find("datePickerPreviousMonth")), QStringLiteral("Mois précédent"));
        QCOMPARE(spokenName(scene.ui.find("datePickerNextMonth")), QStringLiteral("Mois suivant"));
        QCOMPARE(spokenName(scene.ui.find("datePickerCancel")), QStringLiteral("Annuler"));
        QCOMPARE(spokenName(scene.ui.find("datePickerOk")), QStringLiteral("OK"));

        // Tab leaves the grid after the chosen day: the other days are reached by arrows.
        scene.press(Qt::Key_Tab);
        QCOMPARE(scene.ui.window.activeFocusItem(), scene.ui.find("datePickerCancel"));
    }
};

int main(int argc, char* argv[])
{
    // Set before the application object exists, so that no local time is worked out in the
    // machine's own zone first. São Paulo is three hours behind UTC: midnight UTC on 15 December
    // is 21:00 on the 14th there, which would expose a date shifted by a day.
    qputenv("TZ", "America/Sao_Paulo");
    QGuiApplication app(argc, argv);
    DatePickerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "date_picker_test.moc"
