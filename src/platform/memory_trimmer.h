#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

// Gives the memory that the allocator keeps after a burst of work (a large reply read and
// dropped, a page built and discarded) back to the system once the application settles:
// every settleSoon() restarts a short wait, and when it ends with no further call, the free
// pages that the C library holds are released if the process grew enough since the last
// release to make it worth the walk through the heap. The release runs on a worker of the
// global thread pool: the UI thread does not make the walk itself, and waits for it only if
// it allocates meanwhile. Only the GNU C library keeps freed memory that way; elsewhere this
// does nothing.
class MemoryTrimmer : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kSettleDelay{1500};
    // Below this much free memory held by the allocator, or this much growth of the resident
    // memory since the last release, a release is not worth its walk.
    static constexpr long long kWorthwhileBytes = 4 * 1024 * 1024;

    explicit MemoryTrimmer(QObject* parent = nullptr);
    ~MemoryTrimmer() override;

    // Whether this platform's allocator can be trimmed at all.
    static bool supported();

    void settleSoon();

    // Whether a release would pay now.
    bool worthTrimming() const;

signals:
    // After each release, once it is done.
    void trimmed();

private:
    void trimInTheBackground();

    QTimer m_settle;
    bool m_trimming = false;
    // Resident memory after the last release (0 before the first).
    long long m_residentAfterTrim = 0;
};
