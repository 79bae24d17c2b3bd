/*
 * Checks that choosing a language moves the selection mark, changes the locale, stores the choice
 * and requests a message, and that a failed write does none of this. The page is bound to a
 * RegistryFixture before use; its card model is then compared with the locale provider and the
 * preferences.
 */
#include "providers/locale_notifier.h"
#include "screens/settings/language_card.h"
#include "screens/settings/translation_management_view_model.h"
#include "support/registry_fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// Also false when no card has this code, so a negative result alone does not show that the card
// exists.
bool isSelected(const TranslationManagementViewModel& page, const QString& code)
{
    for (int row = 0; row < page.languages()->count(); ++row) {
        const auto card = page.languages()->row<LanguageCard>(row);
        if (card.code == code)
            return card.selected;
    }
    return false;
}

} // namespace

class TranslationManagementTest : public QObject {
    Q_OBJECT

private slots:
    void choosingALanguageAppliesItAndAnnouncesIt()
    {
        RegistryFixture registry;
        TranslationManagementViewModel page;
        registry.bind(page);
        // Checks the model's consistency after each of its signals for as long as it lives, and
        // reports a breach as a test failure.
        QAbstractItemModelTester tester(page.languages(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(isSelected(page, "fr"));
        QSignalSpy messages(&page, &TranslationManagementViewModel::messageRequested);
        // The cards stay; only the two whose mark moves change.
        QSignalSpy changed(page.languages(), &QAbstractItemModel::dataChanged);
        QSignalSpy reset(page.languages(), &QAbstractItemModel::modelReset);

        page.choose("en");

        QCOMPARE(changed.count(), 2);
        QCOMPARE(reset.count(), 0);

        QCOMPARE(registry.context.localeProvider()->state(), QStringLiteral("en"));
        QCOMPARE(*registry.preferences->getString("plenora_locale").value(), QStringLiteral("en"));
        QVERIFY(isSelected(page, "en"));
        QVERIFY(!isSelected(page, "fr"));
        QCOMPARE(messages.count(), 1);
        // The key has no entry in the tables: the French fallback shows in English too.
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Langue changée en English"));

        // The current language again: stored again, announced again.
        const int writes = registry.preferences->writeCount();
        page.choose("en");
        // Counted from the value just read, since the first choice has already written to the same
        // store.
        QCOMPARE(registry.preferences->writeCount(), writes + 1);
        QCOMPARE(messages.count(), 2);
    }

    void aRefusedWriteChangesNothingAndSaysNothing()
    {
        RegistryFixture registry;
        TranslationManagementViewModel page;
        registry.bind(page);
        QSignalSpy messages(&page, &TranslationManagementViewModel::messageRequested);
        // Set after binding, so the page starts normally and only the write made by choose()
        // fails.
        registry.preferences->setFailWrites(true);

        page.choose("en");

        QCOMPARE(registry.context.localeProvider()->state(), QStringLiteral("fr"));
        // The mark follows the locale, which has not moved, and not the card that was chosen.
        QVERIFY(isSelected(page, "fr"));
        QCOMPARE(messages.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TranslationManagementTest)
#include "translation_management_test.moc"
