#pragma once

// How a change the user made was kept: by the server, or in the replica's outbox while the
// server is out of reach (it goes to the server once it answers again).
struct WriteOutcome {
    bool savedOffline = false;
};
