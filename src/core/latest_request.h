#pragma once

#include <QtGlobal>

// "The latest request wins": each new request takes a ticket, and a result is applied only
// while its ticket is still the newest. An older reply that arrives late is dropped.
class LatestRequest {
public:
    using Ticket = quint64;

    Ticket next() { return ++m_latest; }
    bool isCurrent(Ticket ticket) const { return ticket == m_latest; }
    // Makes every ticket handed out so far stale (the page was reset or closed).
    void invalidate() { ++m_latest; }

private:
    Ticket m_latest = 0;
};
