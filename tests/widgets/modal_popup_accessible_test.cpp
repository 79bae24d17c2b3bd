// What a screen reader finds in a window while pop-ups are open: a modal one leaves only
// itself (and what opened above it) in the window's accessibility tree, says it is modal and
// reads its title, content and buttons in that order.
#include "support/quick_window_fixture.h"
#include "support/screen_reader.h"

#include <QAccessible>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

namespace {

// A page with a button, a dialog, a drop-down list that the dialog could open and a picker
// that opens over the dialog.
const QByteArray kPage = R"(
Item {
    AppButton { objectName: "pageButton"; text: "Sur la page" }
    AppDialog {
        objectName: "dialog"
        title: "Supprimer le projet"
        contentItem: Label { objectName: "dialogMessage"; text: "Cette action est définitive." }
        footer: Row {
            AppButton { objectName: "dialogCancel"; text: "Annuler" }
            AppButton { objectName: "dialogAccept"; text: "Supprimer" }
        }
    }
    Popup {
        objectName: "dropDown"
        contentItem: AppButton { objectName: "dropDownEntry"; text: "Web" }
    }
    Popup {
        objectName: "picker"
        modal: true
        contentItem: AppButton { objectName: "pickerDay"; text: "18" }
    }
}
)";

// How a node of the tree is told apart: its item's name, or its pop-up's for a pop-up.
QString nameOf(QAccessibleInterface* node)
{
    QObject* object = node ? node->object() : nullptr;
    if (!object)
        return QString();
    if (object->inherits("QQuickPopupItem"))
        return object->parent()->objectName();
    return object->objectName();
}

// The names of the children of `node` that have one, in the order a screen reader reads them.
QStringList namedChildren(QAccessibleInterface* node)
{
    QStringList names;
    for (int i = 0; i < node->childCount(); ++i) {
        const QString name = nameOf(node->child(i));
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

struct PopupWindow {
    QuickWindowFixture ui;

    bool show() { return ui.show(kPage) != nullptr; }
    QAccessibleInterface* window() { return QAccessible::queryAccessibleInterface(&ui.window); }

    bool open(const char* popup)
    {
        QObject* shown = ui.object(QLatin1String(popup));
        QMetaObject::invokeMethod(shown, "open");
        return QTest::qWaitFor([shown] { return shown->property("opened").toBool(); }, 3000);
    }
    bool close(const char* popup)
    {
        QObject* shown = ui.object(QLatin1String(popup));
        QMetaObject::invokeMethod(shown, "close");
        return QTest::qWaitFor([shown] { return !shown->property("visible").toBool(); }, 3000);
    }
};

} // namespace

class ModalPopupAccessibleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { actAsScreenReader(); }

    // Which pop-ups are open, from the bottom one up, and what the window then offers.
    void theWindowOffersWhatIsReachable_data()
    {
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("children");
        QTest::newRow("nothing open") << QStringList{} << QStringList{"pageButton"};
        QTest::newRow("a drop-down list (not modal)") << QStringList{"dropDown"}
                                                     << QStringList{"pageButton", "dropDown"};
        QTest::newRow("a dialog") << QStringList{"dialog"} << QStringList{"dialog"};
        QTest::newRow("a list over the dialog") << QStringList{"dialog", "dropDown"}
                                               << QStringList{"dialog", "dropDown"};
        QTest::newRow("a picker over the dialog") << QStringList{"dialog", "picker"} << QStringList{"picker"};
    }

    void theWindowOffersWhatIsReachable()
    {
        QFETCH(QStringList, opened);
        QFETCH(QStringList, children);
        PopupWindow shown;
        QVERIFY(shown.show());
        for (const QString& popup : opened)
            QVERIFY(shown.open(qPrintable(popup)));
        QAccessibleInterface* window = shown.window();
        QCOMPARE(namedChildren(window), children);
        // Each child knows its place, and the window is its parent.
        for (int i = 0; i < window->childCount(); ++i) {
            QCOMPARE(window->indexOfChild(window->child(i)), i);
            QCOMPARE(window->child(i)->parent(), window);
        }
    }

    // The dialog is one node: a dialog named by its title, modal, its title read first and
    // its buttons last; closed, the page is back.
    void aDialogIsOneModalNodeReadInOrder()
    {
        PopupWindow shown;
        QVERIFY(shown.show());
        QVERIFY(shown.open("dialog"));
        QAccessibleInterface* dialog = shown.window()->child(0);
        QVERIFY(dialog);
        QCOMPARE(dialog->role(), QAccessible::Dialog);
        QCOMPARE(dialog->text(QAccessible::Name), QStringLiteral("Supprimer le projet"));
        QVERIFY(dialog->state().modal);
        QStringList read;
        for (int i = 0; i < dialog->childCount(); ++i)
            read << (nameOf(dialog->child(i)).isEmpty() ? dialog->child(i)->text(QAccessible::Name)
                                                       : nameOf(dialog->child(i)));
        QCOMPARE(read, (QStringList{"Supprimer le projet", "dialogMessage", "dialogCancel", "dialogAccept"}));
        for (int i = 0; i < dialog->childCount(); ++i)
            QCOMPARE(dialog->indexOfChild(dialog->child(i)), i);

        QVERIFY(shown.close("dialog"));
        QCOMPARE(namedChildren(shown.window()), QStringList{"pageButton"});
    }

    // A pop-up that is not modal does not say it is.
    void aDropDownListIsNotModal()
    {
        PopupWindow shown;
        QVERIFY(shown.show());
        QVERIFY(shown.open("dropDown"));
        QAccessibleInterface* window = shown.window();
        QAccessibleInterface* list = window->child(window->childCount() - 1);
        QCOMPARE(nameOf(list), QStringLiteral("dropDown"));
        QVERIFY(!list->state().modal);
    }

    // Pointing at the page behind a dialog finds nothing of the page; pointing at the dialog's
    // button finds it (or the text inside it).
    void pointingFindsOnlyTheDialog()
    {
        PopupWindow shown;
        QVERIFY(shown.show());
        QVERIFY(shown.open("dialog"));
        QAccessibleInterface* window = shown.window();
        const auto at = [&](const char* name) {
            QQuickItem* item = shown.ui.find(QLatin1String(name));
            const QPoint centre = shown.ui.window.mapToGlobal(
                item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
            QAccessibleInterface* found = window->childAt(centre.x(), centre.y());
            while (found && found != window && nameOf(found).isEmpty())
                found = found->parent();
            return found == window ? QString() : nameOf(found);
        };
        QCOMPARE(at("dialogAccept"), QStringLiteral("dialogAccept"));
        QCOMPARE(at("pageButton"), QString());
    }
};

QTEST_MAIN(ModalPopupAccessibleTest)
#include "modal_popup_accessible_test.moc"
