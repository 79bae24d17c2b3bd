#include "core/hex_color.h"

namespace {

// An integer written in decimal, or in hexadecimal after "0x", with an optional sign;
// nothing for anything else or a value beyond 64 bits.
std::optional<qint64> readInteger(QStringView text)
{
    bool negative = false;
    if (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'))) {
        negative = text.front() == QLatin1Char('-');
        text = text.mid(1);
    }
    int base = 10;
    if (text.startsWith(QLatin1StringView("0x")) || text.startsWith(QLatin1StringView("0X"))) {
        base = 16;
        text = text.mid(2);
    }
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const quint64 magnitude = text.toULongLong(&ok, base);
    // toULongLong accepts surrounding spaces and a sign of its own; the text may hold neither.
    if (!ok || text.front().isSpace() || text.back().isSpace() || text.front() == QLatin1Char('+')
        || text.front() == QLatin1Char('-'))
        return std::nullopt;
    const qint64 value = static_cast<qint64>(magnitude);
    return negative ? -value : value;
}

} // namespace

QColor parseHexColor(const std::optional<QString>& text, const QColor& fallback)
{
    if (!text)
        return fallback;
    // The first "#" stands for "0xFF": an opaque colour whose components follow in hex.
    QString written = *text;
    const qsizetype hash = written.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        written.replace(hash, 1, QStringLiteral("0xFF"));
    const std::optional<qint64> value = readInteger(written);
    if (!value)
        return fallback;
    return QColor::fromRgba(static_cast<QRgb>(static_cast<quint64>(*value) & 0xFFFFFFFFULL));
}

QString colorToHex(const QColor& color)
{
    return QStringLiteral("#%1").arg(color.rgb() & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}
