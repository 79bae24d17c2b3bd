/*
 * Checks that a toast service shows one toast at a time and hides it on timeout or dismissal,
 * using real timers run by the test's event loop.
 */
#include "widgets/toast_service.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

class ToastServiceTest : public QObject {
    Q_OBJECT

private slots:
    void aNewToastTakesThePlaceOfTheOneOnScreen()
    {
        ToastService toasts(ToastService::kDefaultDisplayTime);
        toasts.success(QStringLiteral("Connexion réussie !"));
        const int first = toasts.serial();
        // An empty message still counts as a toast, so visibility can't be inferred from the text.
        toasts.error(QString());

        QVERIFY(toasts.visible());
        QCOMPARE(toasts.kind(), ToastService::Kind::Error);
        QCOMPARE(toasts.message(), QString());
        QVERIFY(toasts.serial() > first);
    }

    void leavesByItselfOrOnClose()
    {
        ToastService toasts(100ms);
        toasts.success(QStringLiteral("a"));
        QTest::qWait(60);
        // A second toast restarts the display time.
        toasts.success(QStringLiteral("b"));
        // About 120 ms after the first toast but only 60 ms after the second, so an unrestarted
        // 100 ms timer would fail the next check.
        QTest::qWait(60);
        QVERIFY(toasts.visible());
        QTRY_VERIFY(!toasts.visible());

        toasts.error(QStringLiteral("c"));
        // Attached after error() so that showing the toast isn't counted.
        QSignalSpy changed(&toasts, &ToastService::toastChanged);
        toasts.dismiss();
        // Dismissing a hidden toast must emit nothing, keeping the count at 1.
        toasts.dismiss();
        QVERIFY(!toasts.visible());
        QCOMPARE(changed.count(), 1);
    }
};

QTEST_GUILESS_MAIN(ToastServiceTest)
#include "toast_service_test.moc"
