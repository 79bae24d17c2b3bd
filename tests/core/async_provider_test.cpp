/*
 * Drives the provider by hand: each test's compute function stores the completion it receives, and
 * the test calls that completion when it wants loading to end. Nothing waits on timers or threads,
 * so each check can follow directly on the call it is about.
 */
#include "core/async_provider.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class AsyncProviderTest : public QObject {
    Q_OBJECT

private slots:
    void readersWhileLoadingShareOneComputation()
    {
        int runs = 0;
        AsyncProvider<int>::Completion pending;
        AsyncProvider<int> provider([&](auto done) { ++runs; pending = done; });

        QList<int> seen;
        provider.read(nullptr, [&](const Result<int>& r) { seen << r.value(); });
        provider.read(nullptr, [&](const Result<int>& r) { seen << r.value() * 10; });
        QVERIFY(provider.loading());
        pending(4);

        QCOMPARE(runs, 1);
        QCOMPARE(seen, (QList<int>{4, 40}));
        QVERIFY(provider.hasValue());
        // The list ended in 40, so a last element of 4 shows that a held value answers the reader
        // before read returns.
        provider.read(nullptr, [&](const Result<int>& r) { seen << r.value(); });
        QCOMPARE(runs, 1);
        QCOMPARE(seen.last(), 4);
    }

    void invalidateDropsTheRunningComputationAndRecomputes()
    {
        QList<AsyncProvider<int>::Completion> completions;
        AsyncProvider<int> provider([&](auto done) { completions << done; });
        QList<int> seen;
        provider.read(nullptr, [&](const Result<int>& r) { seen << r.value(); });
        // Attached after the first read, so the spy counts only what invalidate emits.
        QSignalSpy invalidated(&provider, &AsyncProviderBase::invalidated);
        provider.invalidate();
        QCOMPARE(invalidated.count(), 1);
        // The second completion exists without another read: invalidate itself restarted the work
        // for the waiting reader.
        QCOMPARE(completions.size(), 2);
        completions[0](1); // stale: ignored
        QVERIFY(seen.isEmpty());
        completions[1](2);
        QCOMPARE(seen, QList<int>{2});
    }

    void errorsAreHeldAndReadersOfDestroyedContextsAreDropped()
    {
        AsyncProvider<int>::Completion pending;
        AsyncProvider<int> provider([&](auto done) { pending = done; });
        auto* context = new QObject;
        bool called = false;
        provider.read(context, [&](const Result<int>&) { called = true; });
        // Deleted while the load is pending, so the completion below finds its reader's context
        // gone.
        delete context;
        pending(Error{"boom"});
        QVERIFY(!called);
        QVERIFY(provider.hasError());
        QCOMPARE(provider.error(), QStringLiteral("boom"));
    }
};

QTEST_GUILESS_MAIN(AsyncProviderTest)
#include "async_provider_test.moc"
