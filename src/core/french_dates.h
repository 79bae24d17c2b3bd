#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// Dates as the application shows them, in French whatever the interface language, and the
// ISO 8601 dates and times the server sends. The names are those of Qt's own French locale
// data (CLDR's "fr"), which do not depend on the locale settings of the machine.
namespace FrenchDates {

// The locale the dates are written in: French as written in France.
QLocale locale();

// `date` written after a Qt date format: d, dd (day), M, MM (month number), MMM ("janv."),
// MMMM ("janvier"), yy, yyyy (year), ddd ("lun."), dddd ("lundi"); text between single
// quotes is copied as it is. Empty for an invalid date.
QString format(const QDate& date, QStringView pattern);

// The seven weekdays from Monday: single letters for a calendar's column headers
// (L M M J V S D) and full names ("lundi" … "dimanche").
QStringList weekdayLetters();
QStringList weekdayNames();

// A day as a screen reader says it: "15 décembre 2026".
QString accessibleDayName(const QDate& date);

// `text` with its first letter in upper case, for a date that begins a heading.
QString capitalized(QString text);

// A moment the server sent: "yyyy-MM-dd" (the start of that day in local time),
// "yyyy-MM-ddTHH:mm", optionally with ":ss" and a fraction of any length (local time), or
// any of those times followed by "Z", "±HH:mm" or "±HHmm" (converted to local time).
// Anything else, an impossible date or time included, gives nothing.
std::optional<QDateTime> parseIsoDateTime(QStringView text);

// The local date of the moment parseIsoDateTime reads: a due date sent with a zone lands
// on the day it falls on here.
std::optional<QDate> parseIsoDay(QStringView text);

} // namespace FrenchDates
