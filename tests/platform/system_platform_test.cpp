/*
 * Checks the clipboard wrapper against Qt's own clipboard, and the documents folder lookup against
 * a temporary home directory set through the environment.
 */
#include "platform/standard_documents_directory.h"
#include "platform/system_clipboard.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The real clipboard and documents folder, as far as a headless run can reach them.
class SystemPlatformTest : public QObject {
    Q_OBJECT

private slots:
    void theClipboardHoldsTheCopiedText()
    {
        SystemClipboard clipboard;
        const QString path = u"/home/ada/Documents/plenora_backup_1718000000000.json"_s;
        clipboard.setText(path);
        // Reading through Qt as well shows that the text reached the real clipboard and not just a
        // copy inside the wrapper.
        QCOMPARE(QGuiApplication::clipboard()->text(), path);
        QCOMPARE(clipboard.text(), path);
    }

    void theDocumentsFolderIsCreatedWhenMissing()
    {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        // The user's own folder settings are read from the configuration directory and could point
        // outside the temporary home.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(u".config"_s)));
        const std::optional<QString> path = StandardDocumentsDirectory().path();
        // The environment is put back before the checks, because a failing QVERIFY leaves the
        // function at once.
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);

        QVERIFY(path);
        QVERIFY(path->startsWith(home.path()));
        QVERIFY(QDir(*path).exists());
#else
        QSKIP("the documents folder is redirected through the environment only on freedesktop systems");
#endif
    }
};

QTEST_MAIN(SystemPlatformTest)
#include "system_platform_test.moc"
