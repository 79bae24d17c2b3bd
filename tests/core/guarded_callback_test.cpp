/*
 * Checks that a callback made by guardedBy passes its arguments on while the owner QObject lives,
 * does nothing once the owner is destroyed, runs unguarded for a null owner and tolerates an empty
 * function.
 */
#include "core/guarded_callback.h"

#include <QObject>
#include <QTest>

#include <functional>
#include <memory>

class GuardedCallbackTest : public QObject {
    Q_OBJECT

private slots:
    void runsWhileTheOwnerLivesAndPassesTheArguments()
    {
        QObject owner;
        QList<int> received;
        // Both arguments leave a trace: the int itself and the length of the text, so (4, "abc")
        // records 4, 3 and the null string records 0.
        auto callback =
            guardedBy(&owner, [&](int value, const QString& text) { received << value << int(text.size()); });
        callback(4, QStringLiteral("abc"));
        callback(5, QString());
        QCOMPARE(received, (QList<int>{4, 3, 5, 0}));
    }

    void isDroppedOnceTheOwnerIsDestroyed()
    {
        auto owner = std::make_unique<QObject>();
        int calls = 0;
        auto callback = guardedBy(owner.get(), [&] { ++calls; });
        callback();
        // The owner dies between calls: the first call has counted, the two below must not.
        owner.reset();
        callback();
        callback();
        QCOMPARE(calls, 1);
    }

    void aNullOwnerAlwaysRuns()
    {
        int calls = 0;
        auto callback = guardedBy(nullptr, [&] { ++calls; });
        callback();
        callback();
        QCOMPARE(calls, 2);
    }

    void anEmptyFunctionIsNotCalled()
    {
        QObject owner;
        std::function<void(bool)> wrapped = guardedBy(&owner, std::function<void(bool)>());
        wrapped(true); // would throw std::bad_function_call if it were called
        std::function<void()> unowned = guardedBy(nullptr, std::function<void()>());
        unowned();
    }
};

QTEST_GUILESS_MAIN(GuardedCallbackTest)
#include "guarded_callback_test.moc"
