/*
 * Feeds byte strings to firstInvalidUtf8Byte and checks the offset it reports, or that it reports
 * none. Each row of the data table pairs the bytes with the expected offset, -1 standing for fully
 * valid input.
 */
#include "core/utf8_validation.h"

#include <QTest>

class Utf8ValidationTest : public QObject {
    Q_OBJECT

private slots:
    void findsTheFirstInvalidByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("invalidAt"); // -1: all valid

        QTest::newRow("empty") << QByteArray() << -1;
        QTest::newRow("ASCII, longer than a block") << QByteArray("{\"version\": \"1.0\"}") << -1;
        QTest::newRow("two, three and four bytes") << QByteArray("é€🚀\xF4\x8F\xBF\xBF") << -1;
        // Ten ASCII bytes take offsets 0 to 9, so the bad byte is expected at 10.
        QTest::newRow("after an ASCII block") << QByteArray("abcdefghij\xFF") << 10;
        QTest::newRow("stray continuation") << QByteArray("a\x80") << 1;
        QTest::newRow("lead byte C0 (overlong)") << QByteArray("\xC0\xAF") << 0;
        QTest::newRow("lead byte C1 (overlong)") << QByteArray("x\xC1\xBF") << 1;
        QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << 0;
        QTest::newRow("smallest three bytes") << QByteArray("\xE0\xA0\x80") << -1;
        QTest::newRow("surrogate") << QByteArray("ab\xED\xA0\x80") << 2;
        QTest::newRow("last before surrogates") << QByteArray("\xED\x9F\xBF") << -1;
        QTest::newRow("overlong four bytes") << QByteArray("\xF0\x8F\xBF\xBF") << 0;
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << 0;
        QTest::newRow("lead byte F5") << QByteArray("\xF5\x80\x80\x80") << 0;
        QTest::newRow("cut short at the end") << QByteArray("caf\xC3") << 3;
        // The expected offset is that of the lead byte, 0, not that of the letter at 2 where the
        // sequence breaks. The literal is split because \x82a would be read as one hex escape.
        QTest::newRow("cut short by ASCII") << QByteArray("\xE2\x82" "a") << 0;
        QTest::newRow("four bytes cut short") << QByteArray("\xF0\x9F\x9A") << 0;
        // The explicit length keeps the bytes after the NUL, where the one-argument constructor
        // would stop.
        QTest::newRow("NUL is valid") << QByteArray("a\0b", 3) << -1;
    }

    void findsTheFirstInvalidByte()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, invalidAt);
        const std::optional<std::size_t> found = firstInvalidUtf8Byte(std::string_view(bytes.constData(), bytes.size()));
        // Presence is compared first, so a missing result is not dereferenced below.
        QCOMPARE(found.has_value(), invalidAt >= 0);
        if (found)
            QCOMPARE(int(*found), invalidAt);
    }
};

QTEST_GUILESS_MAIN(Utf8ValidationTest)
#include "utf8_validation_test.moc"
