/*
 * Drives the dialog logic for changing the server address through a probe whose verdict the test
 * hands out. A test builds a DialogScene, types an address with setAddress() and calls submit();
 * where a probe was asked, answer() then releases the verdict and waits for the check to end. What
 * follows is read from four places: the problem shown, the saved signal, the provider's current
 * address and the stored preference. Because submitting and answering are separate steps, a test
 * can also look at the dialog while it is still checking.
 */
#include "providers/access_code_notifier.h"
#include "providers/server_address_notifier.h"
#include "screens/auth/server_address_view_model.h"
#include "support/registry_fixture.h"
#include "shell/toast_service.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

using Outcome = ServerProbe::Outcome;
using Problem = ServerAddressViewModel::Problem;

// A probe that answers only when the test says so, on a later turn of the event loop.
class ScriptedProbe : public ServerProbe {
public:
    // Only one request is kept: a second call before answer() replaces the first, whose completion
    // then never runs. The list of asked addresses keeps both.
    void probe(const QUrl& serverBaseUrl, QObject* context, Completion done) override
    {
        asked.append(serverBaseUrl);
        // The QPointer clears itself if the context dies while the answer is awaited, so no
        // dangling pointer is left.
        m_pending = {QPointer<QObject>(context), std::move(done)};
    }

    void answer(Outcome outcome)
    {
        QVERIFY2(m_pending.second, "no probe under way");
        // Emptying the slot before delivery makes one probe worth one answer: a second answer()
        // without a new probe fails the check above.
        auto [context, done] = std::exchange(m_pending, {});
        // Queued, so the completion runs from the event loop after answer() has returned, never
        // inside the caller's stack.
        QMetaObject::invokeMethod(
            context.data(), [done = std::move(done), outcome] { done(outcome); }, Qt::QueuedConnection);
    }

    // Addresses in the order they were probed; the size tells how many probes were made, zero
    // included.
    QList<QUrl> asked;

private:
    std::pair<QPointer<QObject>, Completion> m_pending;
};

struct DialogScene {
    RegistryFixture registry;
    ScriptedProbe probe;
    // Declared last so that it is destroyed first: it is given pointers to the probe and to
    // objects of the registry.
    std::unique_ptr<ServerAddressViewModel> viewModel;

    DialogScene()
    {
        viewModel = std::make_unique<ServerAddressViewModel>(ServerAddressViewModel::Services{
            .server = registry.context.serverAddressProvider(),
            .probe = &probe,
            .session = registry.context.accessCodeProvider(),
            .toasts = registry.context.toastService(),
        });
    }

    QString current() { return registry.context.serverAddressProvider()->addressText(); }
    // Reads the preference itself, which is empty until an address is saved; current() gives an
    // address even then.
    std::optional<QString> stored() const
    {
        return registry.preferences->getString(ServerAddressNotifier::kPreferenceKey).value();
    }
    void answer(Outcome outcome)
    {
        probe.answer(outcome);
        // This wait turns the event loop, and that is what delivers the queued completion. A
        // submit() that started a probe must come first.
        QTRY_VERIFY(!viewModel->checking());
    }
};

} // namespace

// The dialog that changes the server address, with a probe the test answers.
class ServerAddressViewModelTest : public QObject {
    Q_OBJECT

private slots:
    void anAddressOfTheWrongFormIsRefusedWithoutProbing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << "";
        // In URL grammar the text before the first colon is a scheme, so this host and port do not
        // read as a host at all.
        QTest::newRow("no scheme") << "plenora.example.org:8080";
        QTest::newRow("other scheme") << "ftp://plenora.example.org";
        QTest::newRow("no host") << "http://";
        // Scheme and host are good here; the query alone must cause the refusal.
        QTest::newRow("query") << "https://host/?a=1";
    }

    void anAddressOfTheWrongFormIsRefusedWithoutProbing()
    {
        QFETCH(QString, typed);
        DialogScene scene;
        scene.viewModel->setAddress(typed);
        scene.viewModel->submit();
        // The verdict is there as soon as submit() returns, with no answer() and no turn of the
        // event loop.
        QCOMPARE(scene.viewModel->problem(), Problem::InvalidAddress);
        QVERIFY(scene.probe.asked.isEmpty());
        QVERIFY(!scene.stored());
    }

    void aPlenoraServerIsSavedAtOnce()
    {
        DialogScene scene;
        QCOMPARE(scene.viewModel->address(), QStringLiteral("http://127.0.0.1:9"));
        QSignalSpy saved(scene.viewModel.get(), &ServerAddressViewModel::saved);
        QSignalSpy current(scene.viewModel.get(), &ServerAddressViewModel::currentAddressChanged);
        // The outer spaces and the final slash must be gone from the probed, the current and the
        // stored address alike.
        scene.viewModel->setAddress(QStringLiteral("  https://plenora.example.org/  "));
        scene.viewModel->submit();
        QVERIFY(scene.viewModel->checking());
        QCOMPARE(scene.probe.asked, QList<QUrl>{QUrl(QStringLiteral("https://plenora.example.org"))});
        // Nothing may be saved while the verdict is still out.
        QVERIFY(saved.isEmpty());

        scene.answer(Outcome::Plenora);
        QCOMPARE(saved.count(), 1);
        QCOMPARE(current.count(), 1);
        QCOMPARE(scene.current(), QStringLiteral("https://plenora.example.org"));
        QCOMPARE(scene.stored(), QStringLiteral("https://plenora.example.org"));
        QCOMPARE(scene.registry.context.toastService()->message(), QStringLiteral("Adresse du serveur enregistrée"));
    }

    void anUnreachableServerIsSavedOnlyWhenTheUserInsists()
    {
        DialogScene scene;
        QSignalSpy saved(scene.viewModel.get(), &ServerAddressViewModel::saved);
        scene.viewModel->setAddress(QStringLiteral("http://10.0.0.7:8080"));
        scene.viewModel->submit();
        scene.answer(Outcome::Unreachable);
        QCOMPARE(scene.viewModel->problem(), Problem::Unreachable);
        QVERIFY(saved.isEmpty());
        QVERIFY(!scene.stored());

        // Another address is probed afresh.
        scene.viewModel->setAddress(QStringLiteral("http://10.0.0.8:8080"));
        QCOMPARE(scene.viewModel->problem(), Problem::None);
        scene.viewModel->submit();
        scene.answer(Outcome::Unreachable);
        QCOMPARE(scene.probe.asked.size(), 2);

        // The same address again: saved without another probe.
        scene.viewModel->submit();
        // No answer() follows this submit(), as no probe is pending; the count stays at 2 and the
        // save is done on return.
        QCOMPARE(scene.probe.asked.size(), 2);
        QCOMPARE(saved.count(), 1);
        QCOMPARE(scene.stored(), QStringLiteral("http://10.0.0.8:8080"));
        QCOMPARE(scene.viewModel->problem(), Problem::None);
    }

    void anotherServiceIsRefused()
    {
        DialogScene scene;
        QSignalSpy saved(scene.viewModel.get(), &ServerAddressViewModel::saved);
        scene.viewModel->setAddress(QStringLiteral("http://127.0.0.1:631"));
        // Insisting does not help here, unlike with an unreachable server: the second submit()
        // probes again, so two attempts make two probes.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            scene.viewModel->submit();
            scene.answer(Outcome::NotPlenora);
            QCOMPARE(scene.viewModel->problem(), Problem::NotPlenora);
            QCOMPARE(scene.probe.asked.size(), attempt);
        }
        QVERIFY(saved.isEmpty());
        QVERIFY(!scene.stored());
    }

    void aFailedWriteKeepsTheDialogOpen()
    {
        DialogScene scene;
        QSignalSpy saved(scene.viewModel.get(), &ServerAddressViewModel::saved);
        // The probe accepts the address, which leaves the write as the only step that fails.
        scene.registry.preferences->setFailWrites(true);
        scene.viewModel->setAddress(QStringLiteral("http://other:1"));
        scene.viewModel->submit();
        scene.answer(Outcome::Plenora);
        QCOMPARE(scene.viewModel->problem(), Problem::NotSaved);
        QVERIFY(saved.isEmpty());
        // The provider must not move ahead of the store: after a failed write it still gives the
        // old address.
        QCOMPARE(scene.current(), QStringLiteral("http://127.0.0.1:9"));
    }

    void aSignedInSessionIsClosedBeforeTheAddressChanges()
    {
        DialogScene scene;
        scene.registry.credentials->seed(AccessCodeNotifier::kApiTokenKey, QStringLiteral("tok"));
        AccessCodeNotifier* session = scene.registry.context.accessCodeProvider();
        QTRY_VERIFY(session->isLoggedInToApi());
        QVERIFY(scene.viewModel->signedIn());

        // Keeping the current address keeps the session.
        QSignalSpy saved(scene.viewModel.get(), &ServerAddressViewModel::saved);
        scene.viewModel->submit();
        scene.answer(Outcome::Plenora);
        QCOMPARE(saved.count(), 1);
        QVERIFY(session->isLoggedInToApi());

        // Starts as true so that the test also fails if addressChanged never fires.
        bool loggedInWhenChanged = true;
        // Samples the session at the very moment of the change; a check made after the save could
        // not tell which of the two came first.
        connect(scene.registry.context.serverAddressProvider(), &ServerAddressNotifier::addressChanged, this,
                [&] { loggedInWhenChanged = session->isLoggedInToApi(); });
        scene.viewModel->setAddress(QStringLiteral("https://new.example.org"));
        scene.viewModel->submit();
        scene.answer(Outcome::Plenora);
        // Two saves: the unchanged address, then the new one. The count is waited for because
        // answer() waits only for checking() to end.
        QTRY_COMPARE(saved.count(), 2);
        QVERIFY(!loggedInWhenChanged);
        QVERIFY(!scene.viewModel->signedIn());
        QVERIFY(!scene.registry.credentials->stored(AccessCodeNotifier::kApiTokenKey));
        QCOMPARE(scene.current(), QStringLiteral("https://new.example.org"));
    }
};

QTEST_GUILESS_MAIN(ServerAddressViewModelTest)
#include "server_address_view_model_test.moc"
