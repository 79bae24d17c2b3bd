/*
 * Writes dates from built-in French name tables and reads ISO 8601 text by hand. format() cuts a
 * pattern into runs of one repeated character and passes each to field(), which gets names through
 * the bounds-checked entry(). For reading, isoDate(), isoTime() and isoOffset() advance one shared
 * position with digits() and take(), and parseIsoDateTime() accepts the text only when that
 * position reaches its end. Failure shows as an empty string or an empty optional.
 */
#include "core/french_dates.h"

#include <array>

namespace FrenchDates {

namespace {

constexpr std::array<const char16_t*, 12> kMonthNames{u"janvier", u"février", u"mars",      u"avril",
                                                      u"mai",     u"juin",    u"juillet",   u"août",
                                                      u"septembre", u"octobre", u"novembre", u"décembre"};
constexpr std::array<const char16_t*, 12> kMonthShortNames{u"janv.", u"févr.", u"mars", u"avr.",
                                                           u"mai",   u"juin",  u"juil.", u"août",
                                                           u"sept.", u"oct.",  u"nov.",  u"déc."};
constexpr std::array<const char16_t*, 7> kWeekdayNames{u"lundi",    u"mardi",  u"mercredi", u"jeudi",
                                                       u"vendredi", u"samedi", u"dimanche"};
constexpr std::array<const char16_t*, 7> kWeekdayShortNames{u"lun.", u"mar.", u"mer.", u"jeu.",
                                                            u"ven.", u"sam.", u"dim."};
constexpr std::array<const char16_t*, 7> kWeekdayLetters{u"L", u"M", u"M", u"J", u"V", u"S", u"D"};

// Maps a one-based number to the zero-based table: month 12 reads table[11], while 0 and 13 give
// an empty string.
template <std::size_t N>
QString entry(const std::array<const char16_t*, N>& table, int oneBased)
{
    if (oneBased < 1 || oneBased > static_cast<int>(N))
        return {};
    return QString::fromUtf16(table[oneBased - 1]);
}

template <std::size_t N>
QStringList all(const std::array<const char16_t*, N>& table)
{
    QStringList names;
    for (const char16_t* name : table)
        names << QString::fromUtf16(name);
    return names;
}

// The width is a minimum: 7 in width 2 gives "07", but 2026 in width 1 stays "2026".
QString padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// One run of a pattern letter, e.g. "MMM", written for `date`.
QString field(const QDate& date, QChar letter, int count)
{
    switch (letter.unicode()) {
    case 'd':
        // A run longer than "dd" still gives two digits.
        return count == 1 ? QString::number(date.day()) : padded(date.day(), 2);
    case 'M':
        if (count >= 4)
            return monthName(date.month());
        if (count == 3)
            return monthShortName(date.month());
        return count == 2 ? padded(date.month(), 2) : QString::number(date.month());
    case 'y':
        // Only "yy" shortens the year, 2026 becoming "26"; other counts are minimum widths, so "y"
        // gives "2026" and "yyyyy" gives "02026".
        return count == 2 ? padded(date.year() % 100, 2) : padded(date.year(), count);
    case 'E':
        // "E" and "EE" give the abbreviation too, like "EEE".
        return count >= 4 ? weekdayName(date.dayOfWeek()) : weekdayShortName(date.dayOfWeek());
    default:
        // Separators and unknown letters come back as many times as they stood in the pattern.
        return QString(count, letter);
    }
}

// Reads the fixed-width number of `width` ASCII digits at `at`, moving past it.
std::optional<int> digits(QStringView text, qsizetype& at, int width)
{
    // `at` moves only after all the digits have been read, so a failure leaves it where it was.
    if (at + width > text.size())
        return std::nullopt;
    int value = 0;
    for (int i = 0; i < width; ++i) {
        const QChar c = text[at + i];
        // Compares with '0' and '9' because QChar::isDigit() would also accept the digits of other
        // scripts.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    at += width;
    return value;
}

// Steps over `expected` if it comes next. Otherwise `at` stays put, which lets callers try another
// character or treat this one as optional.
bool take(QStringView text, qsizetype& at, QChar expected)
{
    if (at >= text.size() || text[at] != expected)
        return false;
    ++at;
    return true;
}

std::optional<QDate> isoDate(QStringView text, qsizetype& at)
{
    const auto year = digits(text, at, 4);
    if (!year || !take(text, at, u'-'))
        return std::nullopt;
    const auto month = digits(text, at, 2);
    if (!month || !take(text, at, u'-'))
        return std::nullopt;
    const auto day = digits(text, at, 2);
    if (!day)
        return std::nullopt;
    // digits() checks only the form; QDate turns down impossible days such as 30 February.
    const QDate date(*year, *month, *day);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

// HH:mm[:ss[.fraction]]; the fraction keeps its first three digits (milliseconds).
std::optional<QTime> isoTime(QStringView text, qsizetype& at)
{
    const auto hours = digits(text, at, 2);
    if (!hours || !take(text, at, u':'))
        return std::nullopt;
    const auto minutes = digits(text, at, 2);
    if (!minutes)
        return std::nullopt;
    int seconds = 0;
    int milliseconds = 0;
    if (take(text, at, u':')) {
        const auto read = digits(text, at, 2);
        if (!read)
            return std::nullopt;
        seconds = *read;
        if (take(text, at, u'.')) {
            int count = 0;
            // Every digit of the fraction is consumed, but only three count: ".123456" gives 123.
            // Stopping after three would leave digits that the offset reader rejects.
            for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at, ++count) {
                if (count < 3)
                    milliseconds = milliseconds * 10 + (text[at].unicode() - u'0');
            }
            if (count == 0)
                return std::nullopt;
            // Scales a short fraction up to milliseconds: ".5" leaves 5 with a count of 1, and two
            // rounds make it 500.
            for (; count < 3; ++count)
                milliseconds *= 10;
        }
    }
    // QTime rejects values out of range, such as hour 24 or second 60.
    const QTime time(*hours, *minutes, seconds, milliseconds);
    return time.isValid() ? std::optional(time) : std::nullopt;
}

// Z, ±HH:mm or ±HHmm, as seconds ahead of UTC.
std::optional<int> isoOffset(QStringView text, qsizetype& at)
{
    if (take(text, at, u'Z'))
        return 0;
    int sign = 1;
    if (!take(text, at, u'+')) {
        if (!take(text, at, u'-'))
            return std::nullopt;
        sign = -1;
    }
    const auto hours = digits(text, at, 2);
    if (!hours)
        return std::nullopt;
    // The result is ignored because the colon is optional: "+02:00" and "+0200" both continue at
    // the minutes.
    take(text, at, u':');
    const auto minutes = digits(text, at, 2);
    if (!minutes || *hours > 23 || *minutes > 59)
        return std::nullopt;
    // The sign applies to the minutes as well: "-05:30" gives -(18000 + 1800) = -19800.
    return sign * (*hours * 3600 + *minutes * 60);
}

} // namespace

QString format(const QDate& date, QStringView ldmlPattern)
{
    if (!date.isValid())
        return {};
    QString out;
    qsizetype i = 0;
    while (i < ldmlPattern.size()) {
        const QChar c = ldmlPattern[i];
        if (c == u'\'') {
            // '' is a quote, inside or outside a quoted literal.
            if (i + 1 < ldmlPattern.size() && ldmlPattern[i + 1] == u'\'') {
                out += c;
                i += 2;
                continue;
            }
            // Skips the opening quote and copies up to the closing one; an unclosed literal runs
            // to the end of the pattern.
            ++i;
            while (i < ldmlPattern.size()) {
                if (ldmlPattern[i] == u'\'') {
                    // A doubled quote has to be recognised before the closing one, or "''" inside
                    // a literal would end it.
                    if (i + 1 < ldmlPattern.size() && ldmlPattern[i + 1] == u'\'') {
                        out += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out += ldmlPattern[i++];
            }
            continue;
        }
        // Measures the run so that field() gets it whole: at the first M of "d MMMM yyyy", end - i
        // is 4, which selects the full month name.
        qsizetype end = i + 1;
        while (end < ldmlPattern.size() && ldmlPattern[end] == c)
            ++end;
        out += field(date, c, static_cast<int>(end - i));
        i = end;
    }
    return out;
}

QString monthName(int month)
{
    return entry(kMonthNames, month);
}

QString monthShortName(int month)
{
    return entry(kMonthShortNames, month);
}

QString weekdayName(int dayOfWeek)
{
    return entry(kWeekdayNames, dayOfWeek);
}

QString weekdayShortName(int dayOfWeek)
{
    return entry(kWeekdayShortNames, dayOfWeek);
}

QStringList weekdayLetters()
{
    return all(kWeekdayLetters);
}

QStringList weekdayShortNames()
{
    return all(kWeekdayShortNames);
}

QStringList weekdayNames()
{
    return all(kWeekdayNames);
}

QString accessibleDayName(const QDate& date)
{
    return format(date, u"d MMMM yyyy");
}

QString capitalized(QString text)
{
    // An empty string has no first character to write to.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

std::optional<QDateTime> parseIsoDateTime(QStringView text)
{
    qsizetype at = 0;
    const auto date = isoDate(text, at);
    if (!date)
        return std::nullopt;
    // A date alone is complete here. startOfDay() gives the first moment that exists that day,
    // even where a clock change skips midnight.
    if (at == text.size())
        return date->startOfDay();
    if (!take(text, at, u'T'))
        return std::nullopt;
    const auto time = isoTime(text, at);
    if (!time)
        return std::nullopt;
    if (at == text.size()) {
        const QDateTime local(*date, *time);
        return local.isValid() ? std::optional(local) : std::nullopt;
    }
    const auto offset = isoOffset(text, at);
    // Text left over after the offset makes the whole input unreadable.
    if (!offset || at != text.size())
        return std::nullopt;
    // Conversion can change the day: "2026-12-15T23:30Z" read at UTC+1 is 00:30 on 16 December,
    // and parseIsoDay() returns the 16th.
    return QDateTime(*date, *time, Qt::OffsetFromUTC, *offset).toLocalTime();
}

std::optional<QDate> parseIsoDay(QStringView text)
{
    const auto moment = parseIsoDateTime(text);
    if (!moment)
        return std::nullopt;
    return moment->date();
}

} // namespace FrenchDates
