/*
 * Turns a text/event-stream body into events: feed() cuts the bytes into lines, takeLine() folds a
 * line into the open event, and dispatch() closes that event at a blank line. The partial line and
 * the open event are members, so a cut between two calls does not change the result. restart()
 * must run before bytes of another connection are fed.
 */
#include "services/event_stream_parser.h"

namespace {

constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF", 3);

} // namespace

void EventStreamParser::restart()
{
    m_line.clear();
    m_data.clear();
    m_type.clear();
    // Drops an id whose event the old stream never closed.
    m_idBuffer = m_lastEventId;
    m_atStreamStart = true;
    m_afterCr = false;
    m_overflowed = false;
}

QList<ServerSentEvent> EventStreamParser::feed(QByteArrayView bytes)
{
    QList<ServerSentEvent> events;
    qsizetype position = 0;
    while (position < bytes.size() && !m_overflowed) {
        // The CR has already ended its line, so an LF after it, even as the first byte of a later
        // call, is skipped; otherwise CRLF would count as an extra blank line.
        if (m_afterCr) {
            m_afterCr = false;
            if (bytes[position] == '\n') {
                ++position;
                continue;
            }
        }
        qsizetype end = position;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        m_line.append(bytes.sliced(position, end - position));
        if (m_line.size() + m_data.size() > kMaxEventBytes) {
            m_overflowed = true;
            break;
        }
        if (m_atStreamStart) {
            // A byte order mark may open the stream; it is no part of the first line.
            if (m_line.size() < kByteOrderMark.size() && kByteOrderMark.startsWith(m_line) && end == bytes.size())
                break;
            if (m_line.startsWith(kByteOrderMark))
                m_line.remove(0, kByteOrderMark.size());
            m_atStreamStart = false;
        }
        if (end == bytes.size())
            break;
        m_afterCr = bytes[end] == '\r';
        const QByteArray line = std::exchange(m_line, {});
        takeLine(line, events);
        position = end + 1;
    }
    return events;
}

void EventStreamParser::takeLine(QByteArrayView line, QList<ServerSentEvent>& events)
{
    if (line.isEmpty()) {
        dispatch(events);
        return;
    }
    if (line.front() == ':')
        return;
    const qsizetype colon = line.indexOf(':');
    const QByteArrayView field = colon < 0 ? line : line.first(colon);
    QByteArrayView value = colon < 0 ? QByteArrayView() : line.sliced(colon + 1);
    if (value.startsWith(' '))
        value = value.sliced(1);
    if (field == "data") {
        m_data += QString::fromUtf8(value);
        m_data += QLatin1Char('\n');
    } else if (field == "event") {
        m_type = QString::fromUtf8(value);
    } else if (field == "id") {
        if (!value.contains('\0'))
            m_idBuffer = QString::fromUtf8(value);
    }
}

void EventStreamParser::dispatch(QList<ServerSentEvent>& events)
{
    // Taken over even without data, so a block holding only an id still moves lastEventId().
    m_lastEventId = m_idBuffer;
    if (m_data.isEmpty()) {
        m_type.clear();
        return;
    }
    // Data lines "a" and "b" stand here as "a\nb\n"; the chop gives "a\nb".
    m_data.chop(1);
    events.append({m_type.isEmpty() ? QStringLiteral("message") : std::exchange(m_type, {}), std::exchange(m_data, {}),
                   m_lastEventId});
    m_type.clear();
}
