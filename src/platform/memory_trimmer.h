#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

// Gives the memory that the allocator keeps after a burst of work (a large reply read and
// dropped, a page built and discarded) back to the system once the application settles:
// every settleSoon() restarts a short wait, and when it ends with no further call, the free
// pages that the C library holds are released if they are many. Only the GNU C library keeps
// them that way; elsewhere this does nothing.
class MemoryTrimmer : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kSettleDelay{1500};
    // Below this much free memory held by the allocator, a trim is not worth its walk.
    static constexpr long long kWorthwhileBytes = 4 * 1024 * 1024;

    explicit MemoryTrimmer(QObject* parent = nullptr);

    // Whether this platform's allocator can be trimmed at all.
    static bool supported();

    void settleSoon();

    // Releases the allocator's free memory now if it holds at least kWorthwhileBytes; true if
    // it did.
    static bool trimNow();

signals:
    // After each trim that ran.
    void trimmed();

private:
    QTimer m_settle;
};
