#include "core/french_dates.h"

namespace FrenchDates {

namespace {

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

QLocale locale()
{
    return QLocale(QLocale::French, QLocale::France);
}

QString format(const QDate& date, QStringView pattern)
{
    return date.isValid() ? locale().toString(date, pattern) : QString();
}

QStringList weekdayLetters()
{
    const QLocale french = locale();
    QStringList letters;
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        letters << french.standaloneDayName(day, QLocale::NarrowFormat);
    return letters;
}

QStringList weekdayNames()
{
    const QLocale french = locale();
    QStringList names;
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        names << french.dayName(day, QLocale::LongFormat);
    return names;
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
