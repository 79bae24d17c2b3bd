/*
 * Checks how French dates are written from a pattern and how ISO 8601 text is read as a local
 * moment and a local day. Table-driven checks come in pairs: the slot ending in _data fills the
 * rows, and Qt Test runs the slot of the same name once per row. Expected names are literals or
 * tables kept in the test, so they do not depend on Qt's locale data. Moments are compared in UTC
 * and days in local time, which gives fixed answers because main sets the time zone before the
 * tests run.
 */
#include "core/french_dates.h"

#include <QTest>

#include <optional>

using OptionalInstant = std::optional<QDateTime>;
using OptionalDay = std::optional<QDate>;
// Test tables store their cells by metatype, so both optional types must be known to it before
// addColumn and QFETCH can carry them.
Q_DECLARE_METATYPE(OptionalInstant)
Q_DECLARE_METATYPE(OptionalDay)

namespace {

// Expected moments are built in UTC, so they stay the same whatever zone the code under test
// converts to.
QDateTime utc(int year, int month, int day, int hours, int minutes, int seconds = 0, int milliseconds = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hours, minutes, seconds, milliseconds), Qt::UTC);
}

} // namespace

// Runs in Paris time (see main), so that moments sent with a zone visibly change day.
class FrenchDatesTest : public QObject {
    Q_OBJECT

private slots:
    void formatsPatterns_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        const QDate march5(2025, 3, 5);
        QTest::newRow("short month") << march5 << "d MMM yyyy" << "5 mars 2025";
        QTest::newRow("full") << march5 << "dddd d MMMM yyyy" << "mercredi 5 mars 2025";
        QTest::newRow("no year") << march5 << "dddd d MMMM" << "mercredi 5 mars";
        QTest::newRow("month title") << march5 << "MMMM yyyy" << "mars 2025";
        QTest::newRow("day and month") << QDate(2026, 12, 15) << "d MMMM" << "15 décembre";
        QTest::newRow("numeric, unpadded") << QDate(2026, 3, 5) << "d/M/yyyy" << "5/3/2026";
        QTest::newRow("iso") << QDate(2026, 3, 5) << "yyyy-MM-dd" << "2026-03-05";
        QTest::newRow("two-digit year") << QDate(2026, 11, 25) << "dd.MM.yy" << "25.11.26";
        // 9 March 2025 is a Sunday; the short name keeps its full stop, and the day number is not
        // padded.
        QTest::newRow("short weekday") << QDate(2025, 3, 9) << "ddd d" << "dim. 9";
        // Without the quotes, the d of "du" would be read as the day number.
        QTest::newRow("quoted literal") << march5 << "'Semaine du' d MMMM" << "Semaine du 5 mars";
        QTest::newRow("letters inside quotes stay") << march5 << "d 'MMMM' yyyy" << "5 MMMM 2025";
        // Inside a quoted part, two quotes stand for one apostrophe, so 'l''an' gives l'an.
        QTest::newRow("doubled quote") << march5 << "d MMM 'l''an' yyyy" << "5 mars l'an 2025";
        // An invalid date gives empty text rather than a partly filled pattern.
        QTest::newRow("invalid date") << QDate() << "d MMM yyyy" << "";
    }

    void formatsPatterns()
    {
        QFETCH(QDate, date);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(FrenchDates::format(date, pattern), expected);
    }

    // Every pattern the application shows, for every day from 2024 (a leap year) to 2026,
    // written as the application wrote them with its own tables of CLDR's "fr" before it used
    // Qt's French locale: a changed name in Qt's data shows here.
    void writesEveryDayOfThePatternsShownAsBefore()
    {
        const QStringList shortMonths{"janv.", "févr.", "mars", "avr.", "mai",  "juin",
                                      "juil.", "août",  "sept.", "oct.", "nov.", "déc."};
        const QStringList months{"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                 "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
        const QStringList days{"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"};
        // Stops when the date reaches 1 January 2027, after 366 + 365 + 365 = 1096 days, 29
        // February 2024 among them.
        for (QDate date(2024, 1, 1); date.year() <= 2026; date = date.addDays(1)) {
            const QString day = QString::number(date.day());
            const QString year = QString::number(date.year());
            // QDate counts months from 1 and weekdays from 1 for Monday, hence the - 1 for both
            // tables. The order of the names in the tables therefore matters.
            const QString month = months[date.month() - 1];
            const QString weekday = days[date.dayOfWeek() - 1];
            const std::pair<const char16_t*, QString> shown[] = {
                {u"d MMM yyyy", day + ' ' + shortMonths[date.month() - 1] + ' ' + year},
                {u"dddd d MMMM yyyy", weekday + ' ' + day + ' ' + month + ' ' + year},
                {u"dddd d MMMM", weekday + ' ' + day + ' ' + month},
                {u"MMMM yyyy", month + ' ' + year},
                {u"d MMMM", day + ' ' + month},
            };
            // QCOMPARE returns from the slot when it fails, so the run stops at the first day that
            // differs.
            for (const auto& [pattern, expected] : shown)
                QCOMPARE(FrenchDates::format(date, pattern), expected);
            QCOMPARE(FrenchDates::accessibleDayName(date), day + ' ' + month + ' ' + year);
        }
        QCOMPARE(FrenchDates::weekdayNames(), days);
        // Monday comes first, as in the names above; the two M stand for mardi and mercredi, and
        // the letters are capitals although the names are not.
        QCOMPARE(FrenchDates::weekdayLetters(), (QStringList{"L", "M", "M", "J", "V", "S", "D"}));
    }

    void namesADayForScreenReadersAndHeadings()
    {
        QCOMPARE(FrenchDates::accessibleDayName(QDate(2026, 12, 15)), QStringLiteral("15 décembre 2026"));
        // The first of the month is written with a plain 1, not "1er".
        QCOMPARE(FrenchDates::accessibleDayName(QDate(2026, 4, 1)), QStringLiteral("1 avril 2026"));
        // The first letter is accented, so a conversion limited to ASCII would leave it small.
        QCOMPARE(FrenchDates::capitalized(QStringLiteral("été 2025")), QStringLiteral("Été 2025"));
        QCOMPARE(FrenchDates::capitalized(QString()), QString());
    }

    // The machine's locale settings change nothing.
    void writesTheSameWhateverTheMachinesLocale()
    {
        // A default-constructed QLocale holds the current default, kept here to be put back.
        const QLocale machine;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString written = FrenchDates::format(QDate(2025, 3, 5), u"dddd d MMMM yyyy");
        const QStringList letters = FrenchDates::weekdayLetters();
        // Restored before the comparisons: a failing QCOMPARE leaves the slot at once, and the
        // German default would stay in force for the tests that follow.
        QLocale::setDefault(machine);
        QCOMPARE(written, QStringLiteral("mercredi 5 mars 2025"));
        QCOMPARE(letters, (QStringList{"L", "M", "M", "J", "V", "S", "D"}));
    }

    void readsIsoMoments_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<OptionalInstant>("instant");
        QTest::addColumn<OptionalDay>("localDay");
        // Paris is UTC+1 in early March and UTC+2 from the last Sunday of March.
        QTest::newRow("date: start of the local day")
            << "2025-03-05" << OptionalInstant(utc(2025, 3, 4, 23, 0)) << OptionalDay(QDate(2025, 3, 5));
        // Midnight in Paris on 29 February is 23:00 UTC on the 28th, so the moment and the local
        // day carry different dates.
        QTest::newRow("leap day") << "2024-02-29" << OptionalInstant(utc(2024, 2, 28, 23, 0))
                                  << OptionalDay(QDate(2024, 2, 29));
        // Text without a zone is local time: 10:15 in Paris in early March is 09:15 UTC.
        QTest::newRow("local minutes") << "2025-03-05T10:15" << OptionalInstant(utc(2025, 3, 5, 9, 15))
                                       << OptionalDay(QDate(2025, 3, 5));
        QTest::newRow("local seconds") << "2025-03-05T10:15:30" << OptionalInstant(utc(2025, 3, 5, 9, 15, 30))
                                       << OptionalDay(QDate(2025, 3, 5));
        // Rounding .123987 would give 124 ms; the extra digits are dropped instead, leaving 123.
        QTest::newRow("long fraction truncated to milliseconds")
            << "2025-03-05T10:15:30.123987" << OptionalInstant(utc(2025, 3, 5, 9, 15, 30, 123))
            << OptionalDay(QDate(2025, 3, 5));
        // The digits are a decimal fraction of a second, so .5 means 500 ms, not 5.
        QTest::newRow("short fraction") << "2025-03-05T10:15:30.5" << OptionalInstant(utc(2025, 3, 5, 9, 15, 30, 500))
                                        << OptionalDay(QDate(2025, 3, 5));
        QTest::newRow("Z late in the evening is tomorrow here")
            << "2025-03-05T23:30:00Z" << OptionalInstant(utc(2025, 3, 5, 23, 30)) << OptionalDay(QDate(2025, 3, 6));
        QTest::newRow("server stamp") << "2025-03-05T23:30:00.000Z" << OptionalInstant(utc(2025, 3, 5, 23, 30))
                                      << OptionalDay(QDate(2025, 3, 6));
        // 00:30 at +02:00 is 22:30 UTC the day before, which is 23:30 in Paris, still on the 5th.
        QTest::newRow("+02:00 just after midnight is yesterday here")
            << "2025-03-06T00:30:00+02:00" << OptionalInstant(utc(2025, 3, 5, 22, 30))
            << OptionalDay(QDate(2025, 3, 5));
        // The offset may be written without a colon, and the seconds may be left out. 23:30 at
        // -0200 is 01:30 UTC on the 6th, 02:30 in Paris.
        QTest::newRow("-0200 late in the evening is tomorrow here")
            << "2025-03-05T23:30-0200" << OptionalInstant(utc(2025, 3, 6, 1, 30)) << OptionalDay(QDate(2025, 3, 6));
        // The minutes of the offset count too: 05:00 less 5 h 30 is 23:30 UTC on the 4th, then
        // 00:30 on the 5th in Paris.
        QTest::newRow("half-hour offset") << "2025-03-05T05:00:00+05:30" << OptionalInstant(utc(2025, 3, 4, 23, 30))
                                          << OptionalDay(QDate(2025, 3, 5));
        // Paris is two hours ahead at this date, so 22:30 UTC is 00:30 on 1 July.
        QTest::newRow("summer time") << "2025-06-30T22:30:00Z" << OptionalInstant(utc(2025, 6, 30, 22, 30))
                                     << OptionalDay(QDate(2025, 7, 1));

        // Near misses of the accepted forms: impossible dates and times, fields of the wrong
        // width, missing or extra characters, a small z, and digits that are Unicode digits but
        // not ASCII ones.
        const char* const rejected[] = {
            "",
            "2025-02-30",
            "2025-13-01",
            "2025-00-10",
            "2025-3-5",
            "25-03-05",
            "2025/03/05",
            " 2025-03-05",
            "2025-03-05 ",
            "2025-03-05junk",
            "2025-03-05Z",
            "2025-03-05T",
            "2025-03-05T10",
            "2025-03-05T10:5",
            "2025-03-05 10:15",
            "2025-03-05T24:00",
            "2025-03-05T10:60",
            "2025-03-05T10:15:61",
            "2025-03-05T10:15:30.",
            "2025-03-05T10:15:30.5x",
            "2025-03-05T10:15Zjunk",
            "2025-03-05T10:15+2:00",
            "2025-03-05T10:15+02:",
            "2025-03-05T10:15+02",
            "2025-03-05T10:15+24:00",
            "2025-03-05T10:15+02:60",
            "2025-03-05T10:15z",
            "٢٠٢٥-03-05",
        };
        for (const char* text : rejected)
            QTest::newRow(qPrintable(QStringLiteral("rejects \"%1\"").arg(QString::fromUtf8(text))))
                << QString::fromUtf8(text) << OptionalInstant() << OptionalDay();
    }

    void readsIsoMoments()
    {
        QFETCH(QString, text);
        QFETCH(OptionalInstant, instant);
        QFETCH(OptionalDay, localDay);
        const OptionalInstant read = FrenchDates::parseIsoDateTime(text);
        // Compared first, because a mismatch ends the slot here; *instant below is then reached
        // only when it holds a value.
        QCOMPARE(read.has_value(), instant.has_value());
        if (read) {
            // The result is in local time even when the text carried Z or an offset, so its date()
            // is the day in Paris.
            QCOMPARE(read->timeSpec(), Qt::LocalTime);
            QCOMPARE(read->toUTC(), *instant);
        }
        // Both optionals are compared whole: rejected text must give no day, just as it gives no
        // moment.
        QCOMPARE(FrenchDates::parseIsoDay(text), localDay);
    }
};

// Written out instead of using a QTEST macro so that the zone can be set first. TZ must be in
// place before the first local time conversion, since the zone may be read once and kept. The exit
// code is what qExec returns, nonzero when a test fails.
int main(int argc, char* argv[])
{
    qputenv("TZ", "Europe/Paris");
    FrenchDatesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "french_dates_test.moc"
