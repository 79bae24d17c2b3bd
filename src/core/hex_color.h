#pragma once

#include <QColor>
#include <QString>

#include <optional>

// Colours travel as "#RRGGBB" texts between the server, the dialogs and the pages.

// The colour a "#RRGGBB" text names (either case): the first "#" reads as "0xFF", and the
// whole text must then be an integer (hexadecimal after "0x", decimal otherwise) whose low
// 32 bits are alpha, red, green and blue. An absent or unreadable text gives `fallback`.
QColor parseHexColor(const std::optional<QString>& text, const QColor& fallback);
// "#" and the red, green and blue components as six upper-case hexadecimal digits.
QString colorToHex(const QColor& color);
