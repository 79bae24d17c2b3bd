/*
 * Checks parseHexColor, which turns optional text into a colour or gives back the caller's
 * fallback, and colorToHex, which writes a colour as a hash and six digits.
 */
#include "core/hex_color.h"

#include <QTest>

class HexColorTest : public QObject {
    Q_OBJECT

private slots:
    void parsesOrFallsBack_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QRgb>("expected");

        // Must stay equal to the fallback that parsesOrFallsBack passes in, and differ from the
        // parsed colours, or the rows could not tell the two outcomes apart.
        const QRgb fallback = 0xFF123456;
        QTest::newRow("upper case") << std::optional<QString>(QStringLiteral("#3B82F6")) << QRgb(0xFF3B82F6);
        QTest::newRow("lower case") << std::optional<QString>(QStringLiteral("#3b82f6")) << QRgb(0xFF3B82F6);
        QTest::newRow("absent") << std::optional<QString>() << fallback;
        QTest::newRow("no hash, letters") << std::optional<QString>(QStringLiteral("3B82F6")) << fallback;
        QTest::newRow("non-hex digit") << std::optional<QString>(QStringLiteral("#3B82G6")) << fallback;
        QTest::newRow("empty") << std::optional<QString>(QString()) << fallback;
        // QRgb is laid out as 0xAARRGGBB, so a lone hash is expected to give full blue with alpha
        // 0, not the fallback.
        QTest::newRow("hash alone") << std::optional<QString>(QStringLiteral("#")) << QRgb(0x000000FF);
        QTest::newRow("text before the hash") << std::optional<QString>(QStringLiteral("x#3B82F6")) << fallback;
        QTest::newRow("spaces") << std::optional<QString>(QStringLiteral(" #3B82F6")) << fallback;
        // Without a hash the digits are read as a decimal number, as the server never sends.
        QTest::newRow("decimal digits") << std::optional<QString>(QStringLiteral("255")) << QRgb(0x000000FF);
    }

    void parsesOrFallsBack()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(QRgb, expected);
        QCOMPARE(parseHexColor(text, QColor::fromRgba(0xFF123456)).rgba(), expected);
    }

    void writesSixUpperCaseDigits()
    {
        QCOMPARE(colorToHex(QColor::fromRgba(0xFF3B82F6)), QStringLiteral("#3B82F6"));
        // Zeros are kept: red 0x00 is written 00 and green 0x0A is written 0A.
        QCOMPARE(colorToHex(QColor::fromRgba(0xFF000A0B)), QStringLiteral("#000A0B"));
        QCOMPARE(colorToHex(parseHexColor(QStringLiteral("#ec4899"), Qt::black)), QStringLiteral("#EC4899"));
    }
};

QTEST_GUILESS_MAIN(HexColorTest)
#include "hex_color_test.moc"
