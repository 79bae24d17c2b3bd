#include "support/manual_one_shot_timer.h"
#include "shell/toast_service.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A toast service whose display time passes when the test says so.
struct Toasts {
    ManualOneShotTimer* timer = new ManualOneShotTimer;
    ToastService service{std::unique_ptr<OneShotTimer>(timer)};
};

} // namespace

class ToastServiceTest : public QObject {
    Q_OBJECT

private slots:
    void aNewToastTakesThePlaceOfTheOneOnScreen()
    {
        Toasts toasts;
        toasts.service.success(QStringLiteral("Connexion réussie !"));
        const int first = toasts.service.serial();
        toasts.service.error(QString());

        QVERIFY(toasts.service.visible());
        QCOMPARE(toasts.service.kind(), ToastService::Kind::Error);
        QCOMPARE(toasts.service.message(), QString());
        QVERIFY(toasts.service.serial() > first);
    }

    void leavesByItselfOrOnClose()
    {
        Toasts toasts;
        toasts.service.success(QStringLiteral("a"));
        QCOMPARE(toasts.timer->interval(), ToastService::kDisplayTime);
        QCOMPARE(toasts.timer->starts(), 1);
        // A second toast restarts the display time.
        toasts.service.success(QStringLiteral("b"));
        QCOMPARE(toasts.timer->starts(), 2);
        QVERIFY(toasts.service.visible());
        toasts.timer->fire();
        QVERIFY(!toasts.service.visible());

        toasts.service.error(QStringLiteral("c"));
        QSignalSpy changed(&toasts.service, &ToastService::toastChanged);
        toasts.service.dismiss();
        toasts.service.dismiss();
        QVERIFY(!toasts.service.visible());
        QCOMPARE(changed.count(), 1);
        // Closed by hand, the toast does not leave a second time when its time is up.
        QVERIFY(!toasts.timer->isActive());
    }
};

QTEST_GUILESS_MAIN(ToastServiceTest)
#include "toast_service_test.moc"
