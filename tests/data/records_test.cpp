/*
 * Checks how the record types turn JSON into values and back. The main test is driven by rows: a
 * record name, an input text and the expected result go through one helper, which parses into the
 * named type and writes it out again as one compact line. That line reveals defaults, accepted
 * types and member order at once, while refused input is compared by part of its French message.
 * Further tests cover the default settings and their copy with another locale, reading back what
 * was written, and which section names count as done.
 */
#include "data/models/app_settings.h"
#include "data/models/project.h"
#include "data/models/section.h"
#include "data/models/subtask.h"
#include "data/models/task.h"
#include "data/models/task_history.h"

#include <QTest>

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

namespace {

// Handed to the Project and Task readers as the current time, which they use for a missing or null
// `createdAt` or `updatedAt`. The expected texts below spell out the same number, so the two must
// change together.
constexpr qint64 kNow = 1700000000123;

// Passes a read error through unchanged, so a row can expect either a written record or a message
// from the same call.
template <typename Record>
Result<QString> compactJson(const Result<Record>& record)
{
    if (!record)
        return Error{record.error()};
    // `dump()` without an indent writes no spaces or line breaks, and the expected texts are
    // compared with it character for character.
    return QString::fromStdString(record.value().toJson().dump());
}

// Reads `json` as the named record and writes it back, so that one string shows both the
// values read and the member order written.
Result<QString> readAndWrite(const QString& record, const ordered_json& json)
{
    // Project and Task take the time as a second argument because they have creation and update
    // times to fill in; the other records are read from the JSON alone.
    if (record == "Project")
        return compactJson(Project::fromJson(json, kNow));
    if (record == "Section")
        return compactJson(Section::fromJson(json));
    if (record == "Task")
        return compactJson(Task::fromJson(json, kNow));
    if (record == "Subtask")
        return compactJson(Subtask::fromJson(json));
    if (record == "TaskHistory")
        return compactJson(TaskHistory::fromJson(json));
    // A name not matched above ends up here, so a misspelt record name in a row is read as
    // settings instead of being reported.
    return compactJson(AppSettings::fromJson(json));
}

// Members without the surrounding braces, so that a row can add optional members before them or a
// repeated one after them. The colours, card style and element size differ from those of
// `defaultSettings()`, which shows that they come from the input.
const char kSettingsRequired[] =
    R"("primaryColor":1,"secondaryColor":2,"accentColor":3,"isDarkMode":false,"cardStyle":"sharp","elementSize":"large","isZuvoLikeMode":true)";

} // namespace

class RecordsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this slot first, then runs the slot of the same name without `_data` once for
    // each row.
    void jsonIsReadWithDefaultsAndWrittenInFieldOrder_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected"); // the JSON written back, or "error: " and part of the message

        QTest::newRow("project with only a name") << "Project" << R"({"name":"Alpha"})"
            << R"({"id":null,"name":"Alpha","description":"","color":4280391411,"createdAt":1700000000123,"updatedAt":1700000000123})";
        QTest::newRow("project members in any order, unknown ignored") << "Project"
            << R"({"updatedAt":5,"extra":[1],"color":16711680,"createdAt":4,"description":"d","name":"n","id":7})"
            << R"({"id":7,"name":"n","description":"d","color":16711680,"createdAt":4,"updatedAt":5})";
        // Null and missing are treated alike: `name` is null and `description` is absent, yet both
        // become an empty text, and both times become `kNow`.
        QTest::newRow("project nulls take the defaults") << "Project"
            << R"({"id":null,"name":null,"color":null,"createdAt":null})"
            << R"({"id":null,"name":"","description":"","color":4280391411,"createdAt":1700000000123,"updatedAt":1700000000123})";
        // 9223372036854775807 is the largest signed 64-bit value and must come back exactly,
        // without passing through a floating-point number.
        QTest::newRow("negative and large integers") << "Project"
            << R"({"id":-5,"color":9223372036854775807})"
            << R"({"id":-5,"name":"","description":"","color":9223372036854775807,"createdAt":1700000000123,"updatedAt":1700000000123})";
        // 1.0 is a whole number, but the parser stores a number with a fraction or an exponent as
        // floating point, and the reader goes by that stored type. The 1e3 of the next row is
        // refused for the same reason.
        QTest::newRow("integer with a fraction") << "Project" << R"({"color":1.0})" << "error: « color » doit être un nombre entier";
        QTest::newRow("integer with an exponent") << "Project" << R"({"createdAt":1e3})" << "error: « createdAt » doit être un nombre entier";
        // 18446744073709551615 is 2^64 - 1, which the parser still holds as an unsigned integer.
        // Checking the type is therefore not enough: without a range check the value would wrap to
        // -1.
        QTest::newRow("integer beyond 64 bits") << "Project" << R"({"id":18446744073709551615})" << "error: « id » doit être un nombre entier";
        QTest::newRow("integer written as text") << "Project" << R"({"id":"3"})" << "error: « id » doit être un nombre entier";
        QTest::newRow("text written as a number") << "Project" << R"({"name":5})" << "error: « name » doit être un texte";
        QTest::newRow("not an object") << "Project" << R"([{"name":"a"}])" << "error: Project : un objet JSON est attendu";

        QTest::newRow("empty section") << "Section" << "{}"
            << R"({"id":null,"projectId":0,"name":"","color":4280391411,"icon":"folder","position":0})";
        // A boolean must not slip through as 1.
        QTest::newRow("boolean for an integer") << "Section" << R"({"position":true})" << "error: « position » doit être un nombre entier";

        // A missing deadline stays null, whereas missing texts become empty and missing parent ids
        // become 0.
        QTest::newRow("empty task") << "Task" << "{}"
            << R"({"id":null,"sectionId":0,"projectId":0,"title":"","description":"","labels":"","notes":"","deadline":null,"position":0,"createdAt":1700000000123,"updatedAt":1700000000123})";
        QTest::newRow("task with a deadline") << "Task" << R"({"deadline":-1,"labels":"a,b","title":"é"})"
            << R"({"id":null,"sectionId":0,"projectId":0,"title":"é","description":"","labels":"a,b","notes":"","deadline":-1,"position":0,"createdAt":1700000000123,"updatedAt":1700000000123})";
        QTest::newRow("fractional deadline") << "Task" << R"({"deadline":1.5})" << "error: « deadline » doit être un nombre entier";

        QTest::newRow("complete subtask") << "Subtask" << R"({"position":2,"isCompleted":true,"title":"t","taskId":9})"
            << R"({"id":null,"taskId":9,"title":"t","isCompleted":true,"position":2})";
        QTest::newRow("subtask flag as a number") << "Subtask" << R"({"taskId":9,"title":"t","isCompleted":1,"position":2})"
            << "error: « isCompleted » doit être un booléen";
        // Unlike those of a task, the members of a subtask are required; `id` alone may be left
        // out, as the complete subtask above shows.
        QTest::newRow("subtask without title") << "Subtask" << R"({"taskId":9,"isCompleted":false,"position":2})"
            << "error: Subtask : le champ « title » est obligatoire";
        // For a required member null is as bad as absent. The expected part would also match a
        // longer message such as "le champ « position » est obligatoire", so this row does not fix
        // the beginning of the text.
        QTest::newRow("subtask with null position") << "Subtask" << R"({"taskId":9,"title":"t","isCompleted":false,"position":null})"
            << "error: « position » est obligatoire";

        // An empty `oldValue` satisfies the requirement, since the member is present.
        QTest::newRow("complete history") << "TaskHistory"
            << R"({"id":3,"taskId":1,"changeType":"status","oldValue":"","newValue":"x","timestamp":99})"
            << R"({"id":3,"taskId":1,"changeType":"status","oldValue":"","newValue":"x","timestamp":99})";
        QTest::newRow("history without timestamp") << "TaskHistory"
            << R"({"taskId":1,"changeType":"status","oldValue":"","newValue":"x"})" << "error: « timestamp » est obligatoire";

        // A missing `appBarColor` takes the value of `primaryColor`, here 1, and not a fixed
        // colour; the next row shows that a given value, 8, is kept.
        QTest::newRow("settings with only the required members") << "AppSettings" << QStringLiteral("{%1}").arg(kSettingsRequired)
            << R"({"id":1,"primaryColor":1,"secondaryColor":2,"accentColor":3,"appBarColor":1,"cardColor":4294967295,"backgroundImagePath":null,"logoPath":null,"loginBackgroundImagePath":null,"loginLogoVariant":"black","username":null,"fontFamily":"Roboto","locale":"fr","isDarkMode":false,"cardStyle":"sharp","elementSize":"large","isZuvoLikeMode":true})";
        QTest::newRow("settings with optional texts") << "AppSettings"
            << QStringLiteral(R"({"id":4,"appBarColor":8,"username":"Léa","logoPath":"C:\\logo.png","locale":"en",%1})").arg(kSettingsRequired)
            << R"({"id":4,"primaryColor":1,"secondaryColor":2,"accentColor":3,"appBarColor":8,"cardColor":4294967295,"backgroundImagePath":null,"logoPath":"C:\\logo.png","loginBackgroundImagePath":null,"loginLogoVariant":"black","username":"Léa","fontFamily":"Roboto","locale":"en","isDarkMode":false,"cardStyle":"sharp","elementSize":"large","isZuvoLikeMode":true})";
        QTest::newRow("settings without isDarkMode") << "AppSettings"
            << R"({"primaryColor":1,"secondaryColor":2,"accentColor":3,"cardStyle":"sharp","elementSize":"large","isZuvoLikeMode":true})"
            << "error: AppSettings : le champ « isDarkMode » est obligatoire";
        QTest::newRow("settings without a colour") << "AppSettings"
            << R"({"primaryColor":1,"accentColor":3,"isDarkMode":false,"cardStyle":"sharp","elementSize":"large","isZuvoLikeMode":true})"
            << "error: « secondaryColor » est obligatoire";
        // `isZuvoLikeMode` appears twice, first as true inside the inserted members and then as a
        // text. The parser keeps the last one, so the text is what gets refused.
        QTest::newRow("settings flag as text") << "AppSettings"
            << QStringLiteral(R"({%1,"isZuvoLikeMode":"true"})").arg(kSettingsRequired) << "error: « isZuvoLikeMode » doit être un booléen";
    }

    void jsonIsReadWithDefaultsAndWrittenInFieldOrder()
    {
        QFETCH(QString, record);
        QFETCH(QString, input);
        QFETCH(QString, expected);

        // `parse` throws on malformed JSON, so the input of a row must be well formed; the errors
        // expected here come from reading the record, not from the syntax.
        const Result<QString> written = readAndWrite(record, ordered_json::parse(input.toStdString()));

        if (expected.startsWith("error: ")) {
            QVERIFY2(!written.ok(), qPrintable(written.ok() ? written.value() : QString()));
            // Skips the 7 characters of "error: " and looks for the rest anywhere in the message.
            QVERIFY2(written.error().contains(expected.mid(7)), qPrintable(written.error()));
        } else {
            QVERIFY2(written.ok(), qPrintable(written.ok() ? QString() : written.error()));
            QCOMPARE(written.value(), expected);
        }
    }

    void defaultSettingsAndCopyWith()
    {
        const AppSettings defaults = AppSettings::defaultSettings();
        QCOMPARE(QString::fromStdString(defaults.toJson().dump()),
                 QStringLiteral(R"({"id":1,"primaryColor":4280391411,"secondaryColor":4282682111,"accentColor":4294940672,)"
                                R"("appBarColor":4280391411,"cardColor":4294967295,"backgroundImagePath":null,"logoPath":null,)"
                                R"("loginBackgroundImagePath":null,"loginLogoVariant":"black","username":null,"fontFamily":"Roboto",)"
                                R"("locale":"fr","isDarkMode":false,"cardStyle":"rounded","elementSize":"normal","isZuvoLikeMode":true})"));

        AppSettings custom = defaults;
        // Both values differ from the defaults, so a copy that started again from the defaults
        // would fail the comparison below.
        custom.username = QStringLiteral("Awa");
        custom.isDarkMode = true;
        const AppSettings english = custom.copyWith(QStringLiteral("en"));
        QCOMPARE(english.locale, QStringLiteral("en"));
        AppSettings expected = custom;
        expected.locale = QStringLiteral("en");
        QVERIFY(english == expected);
        // `copyWith` must leave the object it is called on untouched.
        QCOMPARE(custom.locale, QStringLiteral("fr"));
    }

    void writtenJsonReadsBackUnchanged()
    {
        // None of these numbers equals `kNow`, so a time lost in writing would come back as `kNow`
        // and break the equality. The quotes and the line break exercise the escaping.
        const Task task{42, 3, 2, "Titre", "Desc \"quoted\"", "urgent", "notes\nmulti", 1700000000000, 5, 10, 20};
        QVERIFY(Task::fromJson(task.toJson(), kNow).value() == task);
        const Subtask subtask{8, 42, "Étape", true, 1};
        QVERIFY(Subtask::fromJson(subtask.toJson()).value() == subtask);
        AppSettings settings = AppSettings::defaultSettings();
        // This path is null by default; setting it sends one filled optional text through the
        // round trip beside others that stay null.
        settings.loginBackgroundImagePath = QStringLiteral("/img/bg.png");
        QVERIFY(AppSettings::fromJson(settings.toJson()).value() == settings);
    }

    void doneSectionNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("done");
        QTest::newRow("Terminé") << QStringLiteral("Terminé") << true;
        QTest::newRow("TERMINÉ") << QStringLiteral("TERMINÉ") << true;
        QTest::newRow("DONE") << "DONE" << true;
        QTest::newRow("Completed") << "Completed" << true;
        // Case is ignored, but the name is neither trimmed nor stripped of its accents: "done "
        // and "termine" do not count as done.
        QTest::newRow("trailing space") << "done " << false;
        QTest::newRow("no accent") << "termine" << false;
        // Full case mapping: the dotted capital I lowers to i and a combining dot.
        QTest::newRow("dotted capital I") << QStringLiteral("TERMİNÉ") << false;
        QTest::newRow("other") << "À faire" << false;
    }

    void doneSectionNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, done);
        Section section;
        section.name = name;
        QCOMPARE(section.isDone(), done);
    }
};

// The class with `Q_OBJECT` is declared in a .cpp file, so the moc output has to be included after
// it.
QTEST_GUILESS_MAIN(RecordsTest)
#include "records_test.moc"
