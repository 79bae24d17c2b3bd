#pragma once

#include <QUrl>

#include <functional>

class QObject;

// Tells whether an address is a Plenora server before the user switches to it.
class ServerProbe {
public:
    enum class Outcome {
        // It answered a request without an account with the server's JSON envelope.
        Plenora,
        // Something answered, but not with the envelope: another service, or a wrong path.
        NotPlenora,
        // No answer: no connection, a broken one, or none within the time limit.
        Unreachable,
    };
    using Completion = std::function<void(Outcome)>;

    virtual ~ServerProbe() = default;

    // `done` runs later on this thread, never from inside probe(); it is dropped when
    // `context` has been destroyed by then.
    virtual void probe(const QUrl& serverBaseUrl, QObject* context, Completion done) = 0;
};
