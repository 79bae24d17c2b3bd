/*
 * Plays the data page's export, import and reading of counts against a backup service whose
 * answers the test gives by hand. A call on the view model leaves its completion in HeldBackup;
 * the test can then look at the busy state, and answer() runs the completion to bring success or
 * failure back to the view model. Message, saved path and counts are compared after each step,
 * because each follows its own rule on what an export, an import or a failure clears.
 */
#include "platform/memory_clipboard.h"
#include "providers/translation_lookup.h"
#include "screens/settings/data_management_view_model.h"
#include "services/data_backup.h"
#include "support/registry_fixture.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <optional>

namespace {

// A backup service that holds every request until the test answers it, as the real one
// answers later from the database thread.
class HeldBackup : public DataBackup {
public:
    // One slot for each kind of request, empty when nothing waits. A second request of the same
    // kind would replace the first completion, so the counters below are what reveals a doubled
    // call.
    std::optional<Completion<QString>> pendingExport;
    std::optional<Completion<void>> pendingImport;
    std::optional<Completion<Statistics>> pendingStatistics;
    // Counts requests as they arrive, before any answer, so a test can also prove that a call was
    // not made.
    int exports = 0;
    int imports = 0;
    int statisticsReads = 0;

    void exportToFile(QObject*, Completion<QString> done) override
    {
        ++exports;
        pendingExport = std::move(done);
    }
    void importFromFile(QObject*, Completion<void> done) override
    {
        ++imports;
        pendingImport = std::move(done);
    }
    void getDataStatistics(QObject*, Completion<Statistics> done) override
    {
        ++statisticsReads;
        pendingStatistics = std::move(done);
    }

    // Callers name T themselves. They pass a plain value or an Error, and T could not be deduced
    // through the conversion to Result<T>.
    template <typename T>
    static void answer(std::optional<Completion<T>>& pending, Result<T> result)
    {
        QVERIFY(pending.has_value());
        // The completion is taken out and the slot emptied before the call, because the completion
        // may start another request of the same kind. Emptying it afterwards would throw away that
        // new one.
        Completion<T> done = std::move(*pending);
        pending.reset();
        done(std::move(result));
    }
};

const QString kPath = QStringLiteral("/home/ana/Documents/plenora_backup_1750000000000.json");
// A message with nested prefixes, as the page receives it. The tests expect it word for word after
// the page's own prefix, neither shortened nor unwrapped.
const QString kChooserDismissed =
    QStringLiteral("Exception: Erreur lors de la lecture du fichier: Exception: Aucun fichier sélectionné");

// The model comes last because it is given pointers to the two members above, which are thus built
// before it and destroyed after it. With no translations passed, its texts are the French ones.
struct Page {
    HeldBackup backup;
    MemoryClipboard clipboard;
    DataManagementViewModel model{DataManagementViewModel::Services{&backup, nullptr, &clipboard}};

    // Opened, with the counts read.
    void open(DataBackup::Statistics counts = {{"projects", 3}, {"sections", 5}, {"tasks", 8}, {"subtasks", 13}})
    {
        model.start();
        HeldBackup::answer<DataBackup::Statistics>(backup.pendingStatistics, counts);
    }

    // Leaves the page with the success message and kPath as saved path, the starting point of the
    // tests on what a later action keeps or clears.
    void exportSucceeds()
    {
        model.exportData();
        HeldBackup::answer<QString>(backup.pendingExport, kPath);
    }
};

} // namespace

class DataManagementViewModelTest : public QObject {
    Q_OBJECT

private slots:
    void openingReadsTheCountsUnderTheNotice()
    {
        Page page;
        QVERIFY(page.model.noticeShown());
        // The counts show 0 meanwhile, not a placeholder.
        QVERIFY(!page.model.loading());
        QCOMPARE(page.model.projectCount(), 0);
        QVERIFY(!page.model.countsRead());
        page.model.start();
        // The second start() came while the first reading was still waiting, and it must not ask
        // again.
        QCOMPARE(page.backup.statisticsReads, 1);
        QVERIFY(!page.model.countsRead());

        // A table the service left out counts 0.
        HeldBackup::answer<DataBackup::Statistics>(page.backup.pendingStatistics,
                                                   DataBackup::Statistics{{"projects", 2}, {"tasks", 40}});
        QVERIFY(page.model.countsRead());
        QCOMPARE(page.model.projectCount(), 2);
        QCOMPARE(page.model.sectionCount(), 0);
        QCOMPARE(page.model.taskCount(), 40);
        QCOMPARE(page.model.subtaskCount(), 0);
        QCOMPARE(page.model.message(), QString());
        QCOMPARE(page.model.savedPath(), QString());

        QSignalSpy lifted(&page.model, &DataManagementViewModel::noticeShownChanged);
        page.model.continueVisit();
        // Lifting the notice twice is allowed; the second call changes nothing and emits nothing,
        // hence the single signal below.
        page.model.continueVisit();
        QVERIFY(!page.model.noticeShown());
        QCOMPARE(lifted.count(), 1);
    }

    void countsThatCannotBeReadStayAtZeroWithoutAMessage()
    {
        Page page;
        page.model.start();
        HeldBackup::answer<DataBackup::Statistics>(page.backup.pendingStatistics, Error{QStringLiteral("disk I/O error")});
        // Says that the reading is over, not that it succeeded: after an error it is true as well,
        // with the counts left at 0.
        QVERIFY(page.model.countsRead());
        QCOMPARE(page.model.projectCount(), 0);
        QCOMPARE(page.model.message(), QString());
    }

    void anExportShowsTheSavedPathAndCopiesExactlyIt()
    {
        Page page;
        page.open();
        QSignalSpy busy(&page.model, &DataManagementViewModel::busyChanged);

        page.model.exportData();
        QVERIFY(page.model.busy());
        // A second press while it runs starts nothing.
        page.model.exportData();
        // An import is refused during the export before its question is even shown, which is why
        // confirming() stays false.
        page.model.importData();
        QCOMPARE(page.backup.exports, 1);
        QVERIFY(!page.model.confirming());

        HeldBackup::answer<QString>(page.backup.pendingExport, kPath);
        QVERIFY(!page.model.busy());
        // Once on starting and once on finishing. The two presses in between were ignored and add
        // no signal.
        QCOMPARE(busy.count(), 2);
        QCOMPARE(page.model.message(), QStringLiteral("Données exportées avec succès !"));
        QVERIFY(!page.model.messageIsError());
        QCOMPARE(page.model.savedPath(), kPath);

        QSignalSpy copied(&page.model, &DataManagementViewModel::messageRequested);
        page.model.copySavedPath();
        QCOMPARE(page.clipboard.text(), kPath);
        QCOMPARE(copied.count(), 1);
        // The first argument of the first signal: the short notice that confirms the copy. It is
        // sent apart from message(), which keeps the outcome of the export.
        QCOMPARE(copied.at(0).at(0).toString(), QStringLiteral("Chemin copié !"));
    }

    void aFailedExportRemovesTheEarlierPath()
    {
        Page page;
        page.open();
        page.exportSucceeds();

        page.model.exportData();
        // The outcome of the last export is cleared as soon as the next one starts.
        QCOMPARE(page.model.message(), QString());
        QCOMPARE(page.model.savedPath(), QString());
        // Holds quotes, an accent and a nested prefix, to show that the cause is appended
        // unchanged.
        const QString cause = QStringLiteral(
            "Exception: Erreur lors de la sauvegarde du fichier: impossible d'écrire le fichier « x » : disque plein");
        HeldBackup::answer<QString>(page.backup.pendingExport, Error{cause});

        QCOMPARE(page.model.message(), QStringLiteral("Erreur lors de l'export: ") + cause);
        QVERIFY(page.model.messageIsError());
        QCOMPARE(page.model.savedPath(), QString());
        // Nothing to copy any more.
        page.clipboard.setText(QStringLiteral("before"));
        page.model.copySavedPath();
        QCOMPARE(page.clipboard.text(), QStringLiteral("before"));
    }

    void cancellingTheQuestionLeavesThePageAsItWas()
    {
        Page page;
        page.open();
        page.exportSucceeds();
        // Attached after the export, so any signal it counts comes from the question or from its
        // refusal.
        QSignalSpy outcome(&page.model, &DataManagementViewModel::outcomeChanged);

        page.model.importData();
        QVERIFY(page.model.confirming());
        QCOMPARE(page.model.confirmTitle(), QStringLiteral("Importer des données"));
        QCOMPARE(page.model.confirmText(), QStringLiteral("Continuer"));
        QCOMPARE(page.model.cancelText(), QStringLiteral("Annuler"));
        QVERIFY(page.model.confirmMessage().startsWith(QStringLiteral("Cette action va ÉCRASER")));
        page.model.answerConfirmation(false);

        QVERIFY(!page.model.confirming());
        QVERIFY(!page.model.busy());
        QCOMPARE(page.backup.imports, 0);
        // No signal at all: the outcome was left alone, not cleared and then set again to the same
        // values.
        QCOMPARE(outcome.count(), 0);
        QCOMPARE(page.model.message(), QStringLiteral("Données exportées avec succès !"));
        QCOMPARE(page.model.savedPath(), kPath);
    }

    void anImportKeepsTheEarlierPathAndRereadsTheCounts()
    {
        Page page;
        page.open();
        page.exportSucceeds();

        page.model.importData();
        page.model.answerConfirmation(true);
        QVERIFY(page.model.busy());
        QCOMPARE(page.backup.imports, 1);
        // Starting an import clears the message but keeps the path, whereas starting an export
        // clears both.
        QCOMPARE(page.model.message(), QString());
        QCOMPARE(page.model.savedPath(), kPath);

        // For a result without a value, the empty braces stand for success.
        HeldBackup::answer<void>(page.backup.pendingImport, {});
        QVERIFY(!page.model.busy());
        QCOMPARE(page.model.message(), QStringLiteral("Données importées avec succès !"));
        QVERIFY(!page.model.messageIsError());
        QCOMPARE(page.model.savedPath(), kPath);
        // One reading from open() and one started by the import itself, as the tables may hold
        // other data now.
        QCOMPARE(page.backup.statisticsReads, 2);
        HeldBackup::answer<DataBackup::Statistics>(page.backup.pendingStatistics,
                                                   DataBackup::Statistics{{"projects", 1000}});
        QCOMPARE(page.model.projectCount(), 1000);
        // It was 8 before the import. The new counts replace the old set as a whole, so a table
        // missing from the answer falls to 0 and does not keep its former number.
        QCOMPARE(page.model.taskCount(), 0);
    }

    void aDismissedChooserShowsTheImportErrorAndKeepsTheCounts()
    {
        Page page;
        page.open();
        page.model.importData();
        page.model.answerConfirmation(true);
        HeldBackup::answer<void>(page.backup.pendingImport, Error{kChooserDismissed});

        QVERIFY(!page.model.busy());
        QCOMPARE(page.model.message(), QStringLiteral("Erreur lors de l'import: ") + kChooserDismissed);
        QVERIFY(page.model.messageIsError());
        // Still the one reading made by open(): a failed import does not ask for the counts again,
        // and the 3 projects stay shown.
        QCOMPARE(page.backup.statisticsReads, 1);
        QCOMPARE(page.model.projectCount(), 3);
    }

    // The error card of a failed import says nothing of the earlier export's file; the next
    // successful import shows it again.
    void aFailedImportHidesTheEarlierPath()
    {
        Page page;
        page.open();
        page.exportSucceeds();
        page.model.importData();
        page.model.answerConfirmation(true);
        HeldBackup::answer<void>(page.backup.pendingImport, Error{kChooserDismissed});

        QVERIFY(page.model.messageIsError());
        // The path is only hidden by the error, not forgotten: the successful import at the end of
        // this test brings the same one back.
        QCOMPARE(page.model.savedPath(), QString());
        page.clipboard.setText(QStringLiteral("before"));
        // Copying follows what is shown. While the path is hidden the clipboard must keep its
        // earlier text.
        page.model.copySavedPath();
        QCOMPARE(page.clipboard.text(), QStringLiteral("before"));

        page.model.importData();
        page.model.answerConfirmation(true);
        HeldBackup::answer<void>(page.backup.pendingImport, {});
        QCOMPARE(page.model.savedPath(), kPath);
    }

    void theQuestionAndTheOutcomesFollowTheInterfaceLanguage()
    {
        RegistryFixture registry;
        // Stored before the model is created, so the saved language is the one the registry loads.
        // The wait below lets that loading finish before any text is read.
        registry.preferences->seed(QStringLiteral("plenora_locale"), QStringLiteral("en"));
        HeldBackup backup;
        // This time a real lookup is passed, and no clipboard, since nothing is copied here.
        DataManagementViewModel model(
            DataManagementViewModel::Services{&backup, registry.context.translationsProvider(), nullptr});
        QTRY_COMPARE(registry.context.translationsProvider()->language(), QStringLiteral("en"));

        // The question can be asked without start(): it does not depend on the counts having been
        // read.
        model.importData();
        QCOMPARE(model.cancelText(), QStringLiteral("Cancel"));
        // Keys the tables do not hold show their French text in English too.
        QCOMPARE(model.confirmText(), QStringLiteral("Continuer"));
        QCOMPARE(model.confirmTitle(), QStringLiteral("Importer des données"));
        model.answerConfirmation(true);
        HeldBackup::answer<void>(backup.pendingImport, {});
        QCOMPARE(model.message(), QStringLiteral("Données importées avec succès !"));
    }
};

// A core application is enough, because the clipboard and the backup service are both held in
// memory.
QTEST_GUILESS_MAIN(DataManagementViewModelTest)
#include "data_management_view_model_test.moc"
