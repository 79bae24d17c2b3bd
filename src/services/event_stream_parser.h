#pragma once

#include "services/server_sent_event.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// Reads a text/event-stream body as it arrives, in pieces cut anywhere (inside a line, between
// the CR and the LF of a line end, inside a UTF-8 sequence). Lines end with CRLF, LF or CR; a
// line starting with ':' is a comment; "field: value" loses one space after the colon; "data"
// lines of one event are joined with "\n"; a blank line dispatches the event when it has data.
// An event still open when the stream ends is never dispatched. "retry" is read past: the
// client keeps its own reconnection delays.
class EventStreamParser {
public:
    // A line, or the data of one event, longer than this makes the stream unusable (a server
    // that never ends a line would otherwise fill the memory).
    static constexpr qsizetype kMaxEventBytes = 64 * 1024;

    // The events the bytes complete, in stream order. After an overflow nothing more is read.
    QList<ServerSentEvent> feed(QByteArrayView bytes);
    bool overflowed() const { return m_overflowed; }

    // The id of the last event seen, kept across restart(): what a reconnection sends as
    // Last-Event-ID.
    const QString& lastEventId() const { return m_lastEventId; }
    // A new connection: its stream is read from its start; the last event id stays.
    void restart();

private:
    void takeLine(QByteArrayView line, QList<ServerSentEvent>& events);
    void dispatch(QList<ServerSentEvent>& events);

    QByteArray m_line;
    QString m_data;
    QString m_type;
    QString m_idBuffer;
    QString m_lastEventId;
    bool m_atStreamStart = true;
    bool m_afterCr = false;
    bool m_overflowed = false;
};
