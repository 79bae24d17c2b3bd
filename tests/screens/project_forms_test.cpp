/*
 * Checks the form view models for projects and for the items below them, which need nothing but a
 * clock: no server and no event loop. A test fills a form through its setters, or through a reset
 * from an existing item, and then reads result(), where names come out trimmed, colours in upper
 * case and missing values as nullopt. The clock is fixed, so the default dates can be written out
 * as constants.
 */
#include "platform/clock.h"
#include "screens/projects/item_form_view_model.h"
#include "screens/projects/project_form_view_model.h"
#include "services/hierarchy_item.h"

#include <QTest>

namespace {
// Half an hour before midnight, so a default date that drifted by an hour would land on the wrong
// day.
const ManualClock kClock(QDateTime(QDate(2025, 6, 15), QTime(23, 30)));
}

class ProjectFormsTest : public QObject {
    Q_OBJECT

private slots:
    void theNameIsRequiredAndTrimmed()
    {
        ProjectFormViewModel form(ProjectFormViewModel::Services{&kClock});
        form.setName(QStringLiteral("   "));
        QVERIFY(!form.submit());
        QCOMPARE(form.nameError(), QStringLiteral("Le nom du projet est requis"));
        // After a failed submit(), a new name is checked as it is set, and spaces alone keep the
        // error.
        form.setName(QStringLiteral("  "));
        QCOMPARE(form.nameError(), QStringLiteral("Le nom du projet est requis")); // still no name
        form.setName(QStringLiteral("  Site web  "));
        QCOMPARE(form.nameError(), QString()); // gone as soon as a name is typed
        // A description of white space counts as none and doesn't block submit().
        form.setDescription(QStringLiteral("  \n "));
        QVERIFY(form.submit());
        QCOMPARE(form.nameError(), QString());
        const ProjectFormResult result = form.result();
        QCOMPARE(result.name, QStringLiteral("Site web"));
        QCOMPARE(result.description, std::nullopt);
        // Type and colour were never set, so these are the defaults of a new project.
        QCOMPARE(result.type, QStringLiteral("general"));
        QCOMPARE(result.color, QStringLiteral("#3B82F6"));
        QCOMPARE(result.estimatedEndDate, std::nullopt);
    }

    void editingStartsFromTheProject_data()
    {
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("endDate");
        QTest::addColumn<QString>("expectedColor");
        QTest::addColumn<int>("typeIndex");
        // Eight types are listed. An unknown one is added as a ninth, at index 8, so that the
        // project's own type can still be shown.
        QTest::addColumn<int>("typeOptions");
        QTest::addColumn<QString>("endDateText");

        QTest::newRow("lower-case colour, listed type") << "#ec4899" << "finance" << "2026-03-05" << "#EC4899" << 6 << 8
                                                        << "5/3/2026";
        QTest::newRow("unreadable colour, unknown type, date-time")
            << "rose" << "recherche" << "2026-03-05T12:00:00Z" << "#3B82F6" << 8 << 9 << "5/3/2026";
        // An end date that can't be read leaves the field empty instead of failing the form.
        QTest::newRow("unreadable date") << "#10B981" << "autre" << "bientôt" << "#10B981" << 7 << 8 << "";
    }

    void editingStartsFromTheProject()
    {
        QFETCH(QString, color);
        QFETCH(QString, type);
        QFETCH(QString, endDate);
        QFETCH(QString, expectedColor);
        QFETCH(int, typeIndex);
        QFETCH(int, typeOptions);
        QFETCH(QString, endDateText);

        HierarchyItem project;
        project.name = QStringLiteral("Site");
        project.color = color;
        project.type = type;
        project.estimatedEndDate = endDate;
        ProjectFormViewModel form(ProjectFormViewModel::Services{&kClock});
        form.resetFor(project);
        QVERIFY(form.isEditing());
        QCOMPARE(form.typeIndex(), typeIndex);
        QCOMPARE(form.typeOptions().size(), typeOptions);
        QCOMPARE(form.typeOptions().at(typeIndex).key, type);
        QCOMPARE(form.endDateText(), endDateText);
        // Unreadable values don't block submit(): the colour is replaced by the default and the
        // type is kept.
        QVERIFY(form.submit());
        QCOMPARE(form.result().color, expectedColor);
        QCOMPARE(form.result().type, type); // an unknown type stays until another is picked
        form.setTypeIndex(1);
        QCOMPARE(form.result().type, QStringLiteral("personnel"));
        // The added option goes away once a listed type is picked, so the unknown row drops from 9
        // options to 8.
        QCOMPARE(form.typeOptions().size(), 8);
    }

    void theEndDatePickerStartsThirtyDaysAhead()
    {
        ProjectFormViewModel form(ProjectFormViewModel::Services{&kClock});
        // 15 days to the end of June and 15 more make 30.
        QCOMPARE(form.pickerDate(), QDate(2025, 7, 15));
        QCOMPARE(form.pickerMinimum(), QDate(2025, 6, 15));
        // 1,825 days ahead, or 5 × 365. Five calendar years would end on 15 June, but 29 February
        // 2028 takes up one day.
        QCOMPARE(form.pickerMaximum(), QDate(2030, 6, 14));
        form.pickEndDate(QDate(2025, 9, 1));
        QCOMPARE(form.result().estimatedEndDate, QDate(2025, 9, 1));
        QCOMPARE(form.endDateText(), QStringLiteral("1/9/2025"));
    }

    void itemFormsDefaultToThePageColourAndATaskToTwoDaysAhead()
    {
        ItemFormViewModel form(ItemFormViewModel::Services{&kClock});
        form.resetForNew(HierarchyLevel::Task, QColor::fromRgba(0xFF123456));
        // No name yet, so the form can't be submitted.
        QVERIFY(!form.canSubmit());
        form.setName(QStringLiteral(" Rapport "));
        const ItemFormResult result = form.result();
        QCOMPARE(result.name, QStringLiteral("Rapport"));
        // The page's colour as text, without its FF opacity.
        QCOMPARE(result.color, QStringLiteral("#123456"));
        QCOMPARE(result.dueDate, QDate(2025, 6, 17)); // 172,800 s after 15 June 23:30
        QCOMPARE(form.dueDateText(), QStringLiteral("mardi 17 juin 2025"));
        QCOMPARE(form.title(), QStringLiteral("Nouvelle tâche"));

        // The same form is used again on purpose: the due date offered for the task must not carry
        // over to an action, which has none by default.
        form.resetForNew(HierarchyLevel::Action, QColor::fromRgba(0xFF123456));
        form.setName(QStringLiteral("x"));
        QCOMPARE(form.result().dueDate, std::nullopt);
    }

    void editingATaskKeepsItsDates()
    {
        HierarchyItem task;
        task.level = HierarchyLevel::Task;
        task.name = QStringLiteral("Relire");
        task.description = QStringLiteral("vite");
        task.color = QStringLiteral("#10b981");
        task.dueDate = QStringLiteral("2025-01-10");
        ItemFormViewModel form(ItemFormViewModel::Services{&kClock});
        // Black is the page's colour, passed as a fallback; the task has a colour of its own,
        // which wins.
        form.resetFor(task, Qt::black);
        QCOMPARE(form.title(), QStringLiteral("Modifier la tâche"));
        QCOMPARE(form.confirmText(), QStringLiteral("Modifier"));
        QCOMPARE(form.result().dueDate, QDate(2025, 1, 10)); // overdue, kept as it is
        QCOMPARE(form.result().color, QStringLiteral("#10B981"));

        // A date that can't be read is replaced by the default of a new task, two days after the
        // clock's 15 June.
        task.dueDate = QStringLiteral("n'importe quand");
        form.resetFor(task, Qt::black);
        QCOMPARE(form.result().dueDate, QDate(2025, 6, 17));
    }
};

QTEST_GUILESS_MAIN(ProjectFormsTest)
#include "project_forms_test.moc"
