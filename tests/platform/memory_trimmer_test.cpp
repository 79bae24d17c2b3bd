#include "platform/memory_trimmer.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

// The trimmer waits for the application to settle, then hands the allocator's free memory
// back to the system, where the C library allows it, and only when the process grew since.
class MemoryTrimmerTest : public QObject {
    Q_OBJECT

    // Resident memory of this process in KiB, or -1 where the system does not tell.
    static long long residentKib()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                return line.mid(6).simplified().split(' ').value(0).toLongLong();
        }
        return -1;
    }

    // 64 MiB in small blocks, each below the size the allocator maps on its own, touched so
    // that they are resident, then freed but for the last block, which pins the heap's top:
    // the freed memory stays with the allocator until it is trimmed.
    static std::unique_ptr<char[]> fillAndFreeTheHeap()
    {
        std::vector<std::unique_ptr<char[]>> blocks;
        for (int i = 0; i < 2048; ++i) {
            blocks.emplace_back(new char[32 * 1024]);
            std::fill_n(blocks.back().get(), 32 * 1024, char(i));
        }
        std::unique_ptr<char[]> top = std::move(blocks.back());
        blocks.clear();
        return top;
    }

private slots:
    void aSettledApplicationGivesFreedMemoryBack()
    {
        if (!MemoryTrimmer::supported())
            QSKIP("this C library keeps no free memory to trim");
        MemoryTrimmer trimmer;
        const std::unique_ptr<char[]> top = fillAndFreeTheHeap();
        const long long before = residentKib();
        QVERIFY(trimmer.worthTrimming());

        QSignalSpy trimmed(&trimmer, &MemoryTrimmer::trimmed);
        // Activity keeps postponing the trim; it comes once, after the last call.
        trimmer.settleSoon();
        QTest::qWait(static_cast<int>(MemoryTrimmer::kSettleDelay.count() / 2));
        trimmer.settleSoon();
        QVERIFY(trimmed.isEmpty());
        QVERIFY(trimmed.wait(static_cast<int>(MemoryTrimmer::kSettleDelay.count() * 4)));
        QCOMPARE(trimmed.size(), 1);
        if (before >= 0)
            QVERIFY2(residentKib() < before - 32 * 1024, "less than half of the 64 MiB freed went back");
        // The process has not grown since: another release would not pay.
        QVERIFY(!trimmer.worthTrimming());
    }
};

QTEST_GUILESS_MAIN(MemoryTrimmerTest)
#include "memory_trimmer_test.moc"
