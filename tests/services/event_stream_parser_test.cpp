#include "services/event_stream_parser.h"

#include <QTest>

using Events = QList<ServerSentEvent>;
Q_DECLARE_METATYPE(ServerSentEvent)

namespace {

constexpr char kIdWithNul[] = "id: 6\ndata: a\n\nid: 7\0x\ndata: b\n\n";

ServerSentEvent message(const QString& data, const QString& id = {})
{
    return {QStringLiteral("message"), data, id};
}

// The events of `stream` fed in pieces of `piece` bytes (the whole stream at once for 0).
Events parsed(const QByteArray& stream, qsizetype piece)
{
    EventStreamParser parser;
    Events events;
    if (piece == 0)
        return parser.feed(stream);
    for (qsizetype at = 0; at < stream.size(); at += piece)
        events += parser.feed(QByteArrayView(stream).sliced(at, std::min(piece, stream.size() - at)));
    return events;
}

} // namespace

class EventStreamParserTest : public QObject {
    Q_OBJECT

private slots:
    // Every stream is read whole, byte by byte and in pieces of two: a line end split between
    // its CR and its LF, or a UTF-8 character split in two, reads the same.
    void streamsReadAsTheirEvents_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<Events>("expected");
        QTest::newRow("the server's event") << QByteArray("id: 7\ndata: {\"revision\": 7}\n\n")
                                            << Events{message(R"({"revision": 7})", "7")};
        QTest::newRow("CRLF line ends") << QByteArray("id: 8\r\ndata: a\r\n\r\n") << Events{message("a", "8")};
        QTest::newRow("CR line ends") << QByteArray("id: 9\rdata: a\r\r") << Events{message("a", "9")};
        QTest::newRow("mixed line ends")
            << QByteArray("data: a\r\n\ndata: b\r\rdata: c\n\r\n") << Events{message("a"), message("b"), message("c")};
        QTest::newRow("multi-line data joined with LF")
            << QByteArray("data: one\ndata:two\ndata\ndata:  three\n\n") << Events{message("one\ntwo\n\n three")};
        QTest::newRow("comments and pings are no events")
            << QByteArray(": ping\n\n:\n\nid: 3\n: between the lines\ndata: x\n\n") << Events{message("x", "3")};
        QTest::newRow("an id without data moves the last id only")
            << QByteArray("id: 4\n\ndata: y\n\n") << Events{message("y", "4")};
        QTest::newRow("ids carry over; an empty id clears it")
            << QByteArray("id: 5\ndata: a\n\ndata: b\n\nid\ndata: c\n\n")
            << Events{message("a", "5"), message("b", "5"), message("c", "")};
        QTest::newRow("an id holding NUL is ignored")
            << QByteArray::fromRawData(kIdWithNul, sizeof kIdWithNul - 1)
            << Events{message("a", "6"), message("b", "6")};
        QTest::newRow("event type, then the default again")
            << QByteArray("event: change\ndata: a\n\ndata: b\n\n")
            << Events{{QStringLiteral("change"), QStringLiteral("a"), {}}, message("b")};
        QTest::newRow("unknown fields and retry are read past")
            << QByteArray("retry: 10\nfoo: bar\ndata: z\n\n") << Events{message("z")};
        QTest::newRow("a byte order mark opens the stream")
            << QByteArray("\xEF\xBB\xBF" "data: a\n\n") << Events{message("a")};
        QTest::newRow("UTF-8 text") << QByteArray("data: \xC3\xA9t\xC3\xA9 \xE2\x82\xAC\n\n")
                                    << Events{message(QStringLiteral(u"été €"))};
        QTest::newRow("an event left open at the end is not dispatched")
            << QByteArray("data: a\n\ndata: unfinished\n") << Events{message("a")};
    }

    void streamsReadAsTheirEvents()
    {
        QFETCH(QByteArray, stream);
        QFETCH(Events, expected);
        for (const qsizetype piece : {qsizetype(0), qsizetype(1), qsizetype(2)})
            QCOMPARE(parsed(stream, piece), expected);
    }

    // A reconnection reads its stream from the start (its first bytes may be a byte order
    // mark again), drops the event the cut left open, and keeps the id to resume from.
    void restartKeepsTheLastIdOnly()
    {
        EventStreamParser parser;
        QCOMPARE(parser.feed("id: 12\ndata: a\n\ndata: cut off"), Events{message("a", "12")});
        parser.restart();
        QCOMPARE(parser.lastEventId(), QStringLiteral("12"));
        QCOMPARE(parser.feed("\xEF\xBB\xBF" "data: b\n\n"), Events{message("b", "12")});
    }

    // A line that never ends stops the reading instead of filling the memory.
    void anEndlessLineOverflows()
    {
        EventStreamParser parser;
        const QByteArray piece(4096, 'x');
        QByteArray first = "data: " + piece;
        parser.feed(first);
        for (qsizetype sent = first.size(); sent <= EventStreamParser::kMaxEventBytes; sent += piece.size())
            parser.feed(piece);
        QVERIFY(parser.overflowed());
        QVERIFY(parser.feed("\n\n").isEmpty());
    }
};

QTEST_APPLESS_MAIN(EventStreamParserTest)
#include "event_stream_parser_test.moc"
