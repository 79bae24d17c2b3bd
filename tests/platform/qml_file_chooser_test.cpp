#include "platform/qml_file_chooser.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Refers to the statically linked plugin by name, so that the linker keeps it and the engine can
// find its QML module.
Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

using namespace Qt::StringLiterals;

namespace {

// A dialog that stands in for FileDialog where the test must pick the file itself.
constexpr char kStandInDialog[] = R"(import QtQuick
Item {
    property int fileMode
    property var nameFilters
    property url currentFolder
    property var parentWindow
    property string defaultSuffix
    property url selectedFile
    property bool opened: false
    signal accepted()
    signal rejected()
    function open() { opened = true }
})";

} // namespace

// QmlFileChooser in an offscreen window: the real dialog, and a stand-in where the test
// plays the user choosing a file.
class QmlFileChooserTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_engine.emplace();
        QQmlComponent host(&*m_engine);
        host.setData("import QtQuick\nWindow { width: 900; height: 700; visible: true }", QUrl::fromLocalFile(u"Host.qml"_s));
        m_window.reset(host.create());
        QVERIFY2(m_window, qPrintable(host.errorString()));
        // One test object serves all cases and data rows, so an answer left from the previous one
        // would satisfy the next wait at once.
        m_answer.reset();
    }

    void cleanup()
    {
        // The window was created by the engine and has to go before it.
        m_window.reset();
        m_engine.reset();
    }

    void theRealDialogOpensFilteredAndCanBeDismissed()
    {
        QmlFileChooser chooser;
        chooser.setEngine(&*m_engine);
        chooser.chooseOpenFile(u"JSON"_s, {u"json"_s}, recorder());
        QObject* dialog = chooser.openDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->property("visible").toBool());
        QCOMPARE(dialog->property("nameFilters").toStringList(), QStringList{u"JSON (*.json)"_s});
        QCOMPARE(dialog->property("fileMode").toInt(), 0); // FileDialog.OpenFile
        QVERIFY(!m_answer);

        QMetaObject::invokeMethod(dialog, "reject");
        QTRY_VERIFY(m_answer);
        QCOMPARE(*m_answer, std::optional<QString>());
        // Once answered, the chooser no longer holds a dialog, which leaves it free for the next
        // request.
        QVERIFY(!chooser.openDialog());
    }

    void theRealSaveDialogProposesTheSuggestedName()
    {
        QmlFileChooser chooser;
        chooser.setEngine(&*m_engine);
        chooser.chooseSaveFile(u"JSON"_s, {u"json"_s}, u"plenora_backup_1.json"_s, recorder());
        QObject* dialog = chooser.openDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->property("fileMode").toInt(), 2); // FileDialog.SaveFile
        QCOMPARE(dialog->property("defaultSuffix").toString(), u"json"_s);

        // The dialog is accepted with no file picked, so the name in the answer can only be the
        // suggested one.
        QMetaObject::invokeMethod(dialog, "accept");
        QTRY_VERIFY(m_answer);
        QVERIFY(m_answer->has_value());
        // Only the file name is compared, because the folder depends on the machine.
        QCOMPARE(QFileInfo(**m_answer).fileName(), u"plenora_backup_1.json"_s);
    }

    void anAcceptedDialogGivesTheChosenPath_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("expected");
        QTest::newRow("open") << false << u"/data/backup.json"_s << u"/data/backup.json"_s;
        QTest::newRow("open keeps any name") << false << u"/data/backup.txt"_s << u"/data/backup.txt"_s;
        // Saving appends the extension when it is missing, so /data/mine becomes /data/mine.json.
        // The check ignores case: mine.JSON is left as it is and does not become mine.JSON.json.
        QTest::newRow("save without extension") << true << u"/data/mine"_s << u"/data/mine.json"_s;
        QTest::newRow("save with extension") << true << u"/data/mine.JSON"_s << u"/data/mine.JSON"_s;
    }

    void anAcceptedDialogGivesTheChosenPath()
    {
        QFETCH(bool, save);
        QFETCH(QString, chosen);
        QFETCH(QString, expected);
        QmlFileChooser chooser(standInDialog());
        chooser.setEngine(&*m_engine);
        if (save)
            chooser.chooseSaveFile(u"JSON"_s, {u"json"_s}, u"plenora.json"_s, recorder());
        else
            chooser.chooseOpenFile(u"JSON"_s, {u"json"_s}, recorder());
        QObject* dialog = chooser.openDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->property("opened").toBool());
        // The chooser was given only the engine, so it has to find the visible window by itself.
        QCOMPARE(dialog->property("parentWindow").value<QObject*>(), m_window.get());

        // The file is set before the signal, in the order a real dialog does it, so that it is
        // there to read when accepted() arrives.
        dialog->setProperty("selectedFile", QUrl::fromLocalFile(chosen));
        QMetaObject::invokeMethod(dialog, "accepted");
        QMetaObject::invokeMethod(dialog, "rejected"); // a late second signal changes nothing
        QTRY_VERIFY(m_answer);
        QCOMPARE(*m_answer, std::optional<QString>(expected));
    }

    void aSecondRequestWhileOneIsOpenGetsNothing()
    {
        QmlFileChooser chooser(standInDialog());
        chooser.setEngine(&*m_engine);
        chooser.chooseOpenFile(u"JSON"_s, {u"json"_s}, recorder());
        QObject* first = chooser.openDialog();
        std::optional<std::optional<QString>> second;
        chooser.chooseOpenFile(u"JSON"_s, {u"json"_s}, [&](std::optional<QString> path) { second = path; });
        // A refusal is also delivered later and never from inside the call, so callers can rely on
        // one order of events.
        QVERIFY(!second);
        QTRY_VERIFY(second);
        QCOMPARE(*second, std::optional<QString>());
        // The refused request neither replaces nor closes the first dialog, whose own request
        // stays unanswered.
        QCOMPARE(chooser.openDialog(), first);
        QVERIFY(!m_answer);
    }

    void withoutAnEngineEveryRequestGetsNothingLater()
    {
        QmlFileChooser detached;
        detached.chooseOpenFile(u"JSON"_s, {u"json"_s}, recorder());
        QVERIFY(!m_answer);
        QTRY_VERIFY(m_answer);
        QCOMPARE(*m_answer, std::optional<QString>());
    }

private:
    FileChooser::Callback recorder()
    {
        return [this](std::optional<QString> path) { m_answer = std::move(path); };
    }

    QUrl standInDialog()
    {
        const QString path = m_dir.filePath(u"StandInDialog.qml"_s);
        QFile file(path);
        // Written once and reused by later rows. The file is closed as the function returns, so
        // its content is on disk before the chooser loads it.
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write(kStandInDialog);
        return QUrl::fromLocalFile(path);
    }

    QTemporaryDir m_dir;
    std::optional<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_window;
    // The outer optional is empty until the callback has run; the inner one is empty when the
    // request ended without a file.
    std::optional<std::optional<QString>> m_answer;
};

QTEST_MAIN(QmlFileChooserTest)
#include "qml_file_chooser_test.moc"
