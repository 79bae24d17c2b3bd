#include "services/joined_text.h"

#include <QTest>

#include <string>

// The pieces are cut from one buffer, so that they can also sit right next to each other in
// memory, in either order, which an iterator comparing positions alone gets wrong.
class JoinedTextTest : public QObject {
    Q_OBJECT

private slots:
    void readsTheHeadThenTheTail_data()
    {
        QTest::addColumn<int>("headFrom");
        QTest::addColumn<int>("headSize");
        QTest::addColumn<int>("tailFrom");
        QTest::addColumn<int>("tailSize");
        QTest::addColumn<QByteArray>("expected");

        // The buffer is "abcdefgh".
        QTest::newRow("apart") << 0 << 2 << 5 << 3 << QByteArray("abfgh");
        QTest::newRow("tail right after the head") << 0 << 3 << 3 << 2 << QByteArray("abcde");
        QTest::newRow("tail right before the head") << 4 << 4 << 0 << 4 << QByteArray("efghabcd");
        QTest::newRow("empty head") << 0 << 0 << 2 << 3 << QByteArray("cde");
        QTest::newRow("empty tail at the end of the head") << 1 << 3 << 4 << 0 << QByteArray("bcd");
        QTest::newRow("empty tail just before the head") << 4 << 2 << 4 << 0 << QByteArray("ef");
        QTest::newRow("both empty") << 2 << 0 << 6 << 0 << QByteArray();
    }

    void readsTheHeadThenTheTail()
    {
        QFETCH(int, headFrom);
        QFETCH(int, headSize);
        QFETCH(int, tailFrom);
        QFETCH(int, tailSize);
        QFETCH(QByteArray, expected);
        const std::string_view buffer = "abcdefgh";
        const std::string_view head = buffer.substr(std::size_t(headFrom), std::size_t(headSize));
        const std::string_view tail = buffer.substr(std::size_t(tailFrom), std::size_t(tailSize));

        const std::string read(JoinedText::begin(head, tail), JoinedText::end(head, tail));
        QCOMPARE(QByteArray::fromStdString(read), expected);
    }
};

QTEST_GUILESS_MAIN(JoinedTextTest)
#include "joined_text_test.moc"
