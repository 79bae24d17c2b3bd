#pragma once

#include <QString>

// One event of a server-sent event stream, as dispatched once its blank line has arrived.
struct ServerSentEvent {
    // "message" when the server named no type.
    QString type;
    // The data lines joined with "\n".
    QString data;
    // The stream's last event id once this event arrived (ids carry over from earlier events).
    QString lastEventId;

    bool operator==(const ServerSentEvent&) const = default;
};
