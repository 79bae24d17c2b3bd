/*
 * Shows the authentication pages in a QuickPageHarness and drives them with simulated keys and
 * clicks. The harness brings together the view, the registry of application objects and a fake
 * HTTP server, so a test can follow one action from the item on screen through the view model to
 * the request sent, and back to the toast or error shown. Tests for a signed-in user call
 * seedLockedSession before showing their page. Results that depend on the network, animations or
 * loading are awaited with QTRY macros, while local form checks are compared at once.
 */
#include "shell/navigator.h"
#include "app/session_listener.h"
#include "core/access_code_digest.h"
#include "providers/access_code_notifier.h"
#include "screens/auth/login_view_model.h"
#include "screens/auth/unlock_view_model.h"
#include "services/http_exchange.h"
#include "support/quick_page_harness.h"
#include "shell/toast_service.h"

#include <QAccessible>
#include <QScopeGuard>
#include <QQmlComponent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Keeps the statically linked plugin in the binary; the pages and the LogoBox component are
// resolved through its module.
Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

using namespace std::chrono_literals;
using Reply = FakeHttpServer::Reply;

// The wiring of the login, unlock and change-code forms: what the user types and presses
// reaches the view models, and what the view models say shows.
class AuthPagesTest : public QObject {
    Q_OBJECT

    static QString text(QQuickItem* item) { return item->property("text").toString(); }

    // Whether the keyboard focus is on `item` or inside it (a labelled field's input).
    static bool holdsFocus(const QuickPageHarness& harness, QQuickItem* item)
    {
        // This can be null when nothing has the focus, and the answer is then false.
        QQuickItem* focused = harness.view->activeFocusItem();
        return focused && (focused == item || item->isAncestorOf(focused));
    }

    // Checks that Tab, from the first of `names`, visits the others in order.
    static void verifyTabOrder(const QuickPageHarness& harness, const QList<const char*>& names)
    {
        QQuickItem* first = harness.find(names.first());
        // A labelled field is not a tab stop itself, its input is. The next item of the focus
        // chain is then where Tab would land.
        if (!first->activeFocusOnTab())
            first = first->nextItemInFocusChain();
        first->forceActiveFocus(Qt::TabFocusReason);
        // The first name got its focus by hand, so the key presses start with the second. A failed
        // check returns from this helper only: the test is marked as failed, but its caller goes
        // on.
        for (const char* name : names.mid(1)) {
            harness.press(Qt::Key_Tab);
            QVERIFY2(holdsFocus(harness, harness.find(name)), name);
        }
    }

    static QString toast(QuickPageHarness& harness) { return harness.registry.context.toastService()->message(); }

    // The text input of a field: the field itself, or the input inside a labelled field.
    static QQuickItem* textInput(QQuickItem* field)
    {
        // Recognises an input by its `echoMode` property instead of its type, which also works for
        // types defined in QML. The search goes depth first through the visual children and gives
        // null when no input is found.
        if (field->metaObject()->indexOfProperty("echoMode") >= 0)
            return field;
        for (QQuickItem* child : field->childItems())
            if (QQuickItem* input = textInput(child))
                return input;
        return nullptr;
    }

    // The texts an assistive technology reads of `node` first: its name, description and
    // value, and its whole text.
    static QString wholeAccessibleTexts(QAccessibleInterface* node)
    {
        QStringList texts;
        for (QAccessible::Text kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value,
                                       QAccessible::Help, QAccessible::Accelerator})
            texts << node->text(kind);
        // Not every node has a text interface. The second read asks for more characters than a
        // test types, in case a range beyond the end is answered differently from an exact one.
        if (QAccessibleTextInterface* text = node->textInterface())
            texts << text->text(0, text->characterCount()) << text->text(0, 1000);
        // The separator keeps the end of one text and the start of the next from forming a match
        // that neither contains.
        return texts.join(QLatin1Char('|'));
    }

    // The pieces of its text a screen reader reads of `node`, by character, word and line.
    static QString accessibleTextPieces(QAccessibleInterface* node)
    {
        QStringList texts;
        // Used without a null check: the caller has to make sure that the node has a text
        // interface.
        QAccessibleTextInterface* text = node->textInterface();
        const int length = text->characterCount();
        for (QAccessible::TextBoundaryType boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary,
                                                       QAccessible::LineBoundary, QAccessible::NoBoundary}) {
            // The last offset equals the length, the cursor position after the final character.
            // For eight characters that makes 9 offsets, each read in 3 ways for 4 boundaries: 108
            // pieces.
            for (int offset = 0; offset <= length; ++offset) {
                int start = 0;
                int end = 0;
                texts << text->textAtOffset(offset, boundary, &start, &end)
                      << text->textBeforeOffset(offset, boundary, &start, &end)
                      << text->textAfterOffset(offset, boundary, &start, &end);
            }
        }
        // Joined without a separator, which is enough because the caller searches for single
        // characters only.
        return texts.join(QString());
    }

    // What the events sent to assistive technology while recording carried as text.
    static inline QStringList s_announcedTexts;
    // An update handler is a plain function pointer and cannot capture anything, so the texts go
    // into a static list. That list is shared by all rows of the test and must be cleared before
    // each recording.
    static void recordAnnouncedText(QAccessibleEvent* event)
    {
        // The event type decides which subclass the pointer may be cast to, so each case casts
        // only to the class that belongs to it.
        switch (event->type()) {
        case QAccessible::TextInserted:
            s_announcedTexts << static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
            break;
        case QAccessible::TextRemoved:
            s_announcedTexts << static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved();
            break;
        case QAccessible::TextUpdated: {
            auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
            // An update carries both the old and the new text, and either could hold typed
            // characters.
            s_announcedTexts << update->textRemoved() << update->textInserted();
            break;
        }
        case QAccessible::ValueChanged:
            s_announcedTexts << static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
            break;
        default:
            break;
        }
    }

    static void seedLockedSession(QuickPageHarness& harness, const QString& code)
    {
        harness.registry.credentials->seed(AccessCodeNotifier::kApiTokenKey, QStringLiteral("tok"));
        // Only the digest of the code is stored, made by the same AccessCodeDigest class the
        // application uses, so that typing `code` later unlocks the session.
        harness.registry.preferences->seed(AccessCodeNotifier::kCodeHashKey, AccessCodeDigest::hash(code));
        harness.registry.preferences->seed(AccessCodeNotifier::kUsernameKey, QStringLiteral("Ana"));
        // The provider takes in the stored token asynchronously. A page shown earlier could still
        // find nobody signed in.
        QTRY_VERIFY(harness.registry.context.accessCodeProvider()->isLoggedInToApi());
        // Puts the unlock page at the bottom of the navigation stack, so that later checks of the
        // current route and of the stack start from a known state.
        harness.registry.context.navigator()->replace(Routes::Unlock);
    }

private slots:
    void theLogoFallsBackToAnIcon_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("fallback");
        // An empty source means that the property is not set at all, so LogoBox uses its own
        // default.
        QTest::newRow("shipped logo") << "" << false;
        QTest::newRow("missing image") << "qrc:/no/such/logo.png" << true;
    }

    void theLogoFallsBackToAnIcon()
    {
        QFETCH(QString, source);
        QFETCH(bool, fallback);

        QuickPageHarness harness;
        // Expects the warning as well as hiding it: the test fails if loading the missing image
        // does not report it.
        if (fallback)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cannot open")));
        QQmlComponent component(&harness.engine);
        // The inner text replaces %1 right after the height. An empty source leaves `height: 100`,
        // a given one makes `height: 100; source: "qrc:/no/such/logo.png"`. The URL places the
        // component in the module's directory, against which relative paths are resolved.
        component.setData(QStringLiteral("import QtQuick\nimport Plenora\nLogoBox { width: 100; height: 100%1 }")
                              .arg(source.isEmpty() ? QString() : QStringLiteral("; source: \"%1\"").arg(source))
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/qt/qml/Plenora/LogoTest.qml")));
        std::unique_ptr<QObject> logo(component.create());
        QVERIFY2(logo, qPrintable(component.errorString()));
        auto* loader = logo->findChild<QObject*>(QStringLiteral("logoFallback"));
        QTRY_COMPARE(loader->property("active").toBool(), fallback);
        // For the shipped logo the fallback may be inactive simply because the image has not
        // finished loading. The pause and the second comparison catch a switch that comes late.
        QTest::qWait(50);
        QCOMPARE(loader->property("active").toBool(), fallback);
    }

    void typingAndSwitchingTabsKeepsTheFields()
    {
        QuickPageHarness harness;
        QVERIFY(harness.show(Routes::Login));
        auto* viewModel = harness.root()->findChild<LoginViewModel*>();
        QVERIFY(viewModel);
        QQuickItem* email = harness.find("emailField");
        QQuickItem* password = harness.find("passwordField");
        QQuickItem* username = harness.find("usernameField");
        QQuickItem* confirmation = harness.find("confirmationField");

        // The registration fields exist but are hidden in sign-in mode. Being hidden and not
        // destroyed is what lets them keep their text across the tabs.
        QVERIFY(!username->isVisible());
        QVERIFY(!confirmation->isVisible());
        harness.type(email, QStringLiteral("ana@example.org"));
        // The space inside checks that the password reaches the view model exactly as typed.
        harness.type(password, QStringLiteral("pa ss"));
        QCOMPARE(viewModel->email(), QStringLiteral("ana@example.org"));
        QCOMPARE(viewModel->password(), QStringLiteral("pa ss"));
        // 2 is TextInput.Password and 0, expected after the eye is pressed, is TextInput.Normal.
        QCOMPARE(password->property("echoMode").toInt(), 2); // masked

        harness.click(harness.find("passwordFieldEye"));
        QVERIFY(!viewModel->passwordHidden());
        QCOMPARE(password->property("echoMode").toInt(), 0);

        harness.click(harness.find("registerTab"));
        QVERIFY(viewModel->registerMode());
        QVERIFY(username->isVisible());
        QVERIFY(confirmation->isVisible());
        harness.type(username, QStringLiteral("Ana"));
        harness.type(confirmation, QStringLiteral("pa ss"));

        harness.click(harness.find("loginTab"));
        QVERIFY(!viewModel->registerMode());
        QVERIFY(!username->isVisible());
        QCOMPARE(text(email), QStringLiteral("ana@example.org"));
        QCOMPARE(text(password), QStringLiteral("pa ss"));

        // Returns to registration to show that the hidden fields and the view model both kept what
        // was typed before.
        harness.click(harness.find("registerTab"));
        QCOMPARE(text(username), QStringLiteral("Ana"));
        QCOMPARE(text(confirmation), QStringLiteral("pa ss"));
        QCOMPARE(viewModel->confirmation(), QStringLiteral("pa ss"));
    }

    // A malformed address is said once, under the field; an unreachable one in the box, as
    // its line under the field stays empty.
    void theServerDialogSaysEachProblemOnce()
    {
        QuickPageHarness harness;
        QVERIFY(harness.show(Routes::Login));
        // The dialog does not exist until the button asks for it, so its items can only be looked
        // up after the click.
        QVERIFY(!harness.find<QObject>("serverAddressDialog"));
        harness.click(harness.find("changeServerButton"));
        QQuickItem* field = harness.find("serverAddressField");
        // typeText sends keys to whatever has the focus, so typing must wait until the dialog has
        // given it to the field.
        QTRY_VERIFY(field->hasActiveFocus());
        typeText(harness.view.get(), QStringLiteral("pas une adresse"));
        harness.press(Qt::Key_Return);

        // Searches below this field only, so that an error line of the same name in another field
        // cannot be picked up.
        QQuickItem* fieldError = qobject_cast<QQuickItem*>(QuickPageHarness::findIn(field, QStringLiteral("fieldError")));
        QTRY_VERIFY(fieldError->isVisible());
        QVERIFY(fieldError->property("text").toString().startsWith(QStringLiteral("Adresse invalide")));
        // The malformed address is already explained under the field, so the box must stay hidden.
        QVERIFY(!harness.find("serverAddressProblem")->isVisible());
        // The line has room of its own: it ends above the box that follows the field.
        QTRY_VERIFY(field->height() >= fieldError->y() + fieldError->height());
    }

    // A secret typed into a masked field never reaches assistive technology: not through the
    // field's texts, not through the events sent as it is typed; the field is named by its
    // label. Shown in clear (the eye), the field reads as any other.
    void maskedFieldsKeepTheirSecretFromAssistiveTechnology_data()
    {
        // `opener` names the button that brings the field into view and is empty when the page
        // shows it from the start; `label` is the accessible name expected. The same passwordField
        // appears twice because switching to registration must not change how it is masked.
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("label");
        QTest::newRow("sign-in password") << int(Routes::Login) << "" << "passwordField" << "Mot de passe";
        QTest::newRow("registration password") << int(Routes::Login) << "registerTab" << "passwordField" << "Mot de passe";
        QTest::newRow("registration confirmation")
            << int(Routes::Login) << "registerTab" << "confirmationField" << "Confirmer le mot de passe";
        QTest::newRow("unlock code") << int(Routes::Unlock) << "" << "codeField" << "Code d'accès";
        QTest::newRow("current code") << int(Routes::Profile) << "changeCodeButton" << "currentCodeField" << "Code actuel";
        QTest::newRow("new code") << int(Routes::Profile) << "changeCodeButton" << "newCodeField" << "Nouveau code";
    }

    void maskedFieldsKeepTheirSecretFromAssistiveTechnology()
    {
        QFETCH(int, page);
        QFETCH(QString, opener);
        QFETCH(QString, field);
        QFETCH(QString, label);
        const QString secret = QStringLiteral("secret12");

        // Qt sends accessibility events only while accessibility is active, so without this the
        // recording would stay empty and prove nothing.
        QAccessible::setActive(true);
        // Checks leave the function early on failure; the guard switches accessibility off on that
        // path too, so later tests are not affected.
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        QuickPageHarness harness;
        // The login page is for a user without a session; the unlock and profile pages need one.
        if (page != Routes::Login)
            seedLockedSession(harness, QStringLiteral("code"));
        QVERIFY(harness.show(Routes::Route(page)));
        if (!opener.isEmpty()) {
            QTRY_VERIFY(harness.find(qPrintable(opener)));
            harness.click(harness.find(qPrintable(opener)));
        }
        // Looks the item up again on every try, because it may be created only after the opener
        // was clicked.
        QTRY_VERIFY(harness.find(qPrintable(field)) && harness.find(qPrintable(field))->isVisible());
        QQuickItem* input = textInput(harness.find(qPrintable(field)));
        QVERIFY(input);

        s_announcedTexts.clear();
        // Installed for the typing alone, so that texts announced while the page was opening are
        // not mixed in. The previous handler is put back before any check can leave the function.
        const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(recordAnnouncedText);
        harness.type(input, secret);
        QAccessible::installUpdateHandler(previous);
        QCOMPARE(input->property("text").toString(), secret);

        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(input);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::EditableText);
        QVERIFY(accessible->state().passwordEdit);
        QVERIFY(accessible->state().focused);
        QCOMPARE(accessible->text(QAccessible::Name), label);
        QVERIFY(accessible->textInterface());
        // The number of characters may be known, eight here; only their content is withheld.
        QCOMPARE(accessible->textInterface()->characterCount(), int(secret.size()));
        const QString whole = wholeAccessibleTexts(accessible);
        // The whole secret and two fragments of it, so a text that masks only some of the
        // characters is caught as well.
        for (const QString& part : {secret, QStringLiteral("secr"), QStringLiteral("12")})
            QVERIFY2(!whole.contains(part), qPrintable(whole));
        const QString pieces = accessibleTextPieces(accessible);
        // Here single characters are enough: `s` opens the secret and `1` is its first digit, and
        // neither may occur in any piece, at any offset or boundary.
        QVERIFY2(!pieces.contains(QLatin1Char('s')) && !pieces.contains(QLatin1Char('1')), qPrintable(pieces));
        // `s` is the first key typed, so an event that announced each character before it was
        // masked would be found.
        QVERIFY2(!s_announcedTexts.join(QString()).contains(QLatin1Char('s')),
                 qPrintable(s_announcedTexts.join(QLatin1Char('|'))));
        // The node must report its place in global coordinates: the centre of the input on screen
        // lies inside its rectangle.
        QVERIFY(accessible->rect().contains(input->mapToGlobal(input->boundingRect().center()).toPoint()));

        // The eye shows the text on screen: then a screen reader may read it too.
        QQuickItem* eye = harness.find(qPrintable(field + QStringLiteral("Eye")));
        // Not every masked field has an eye; for one without it the test ends here.
        if (eye) {
            QCOMPARE(accessible->parent()->indexOfChild(accessible) >= 0, true);
            QVERIFY(accessible->childCount() > 0);
            harness.click(eye);
            // Clicking has an effect that may arrive later, so the state is queried afresh on each
            // try.
            QTRY_VERIFY(!QAccessible::queryAccessibleInterface(input)->state().passwordEdit);
            // The same call that was masked above now gives the secret, which shows that the
            // masking follows the echo mode and is not permanent.
            QCOMPARE(accessible->textInterface()->text(0, accessible->textInterface()->characterCount()), secret);
        }
    }

    void theSubmitButtonIsDisabledWhileBusy()
    {
        QuickPageHarness harness;
        harness.server.on("POST", "/api/auth/login", Reply::neverAnswer());
        // The server never answers, so this limit is what ends the request and sets the button
        // free again. It is long enough for the steps below to run while the form is busy.
        harness.registry.context.httpExchange()->setTimeLimit(600ms);
        QVERIFY(harness.show(Routes::Login));
        QQuickItem* submit = harness.find("submitButton");
        harness.type(harness.find("emailField"), QStringLiteral("ana@example.org"));
        harness.type(harness.find("passwordField"), QStringLiteral("secret"));

        harness.click(submit);
        QVERIFY(harness.server.waitForRequests(1));
        QVERIFY(!submit->isEnabled());
        // The button is disabled by now, so this press must go nowhere.
        harness.click(submit);
        // Enter in a field is the button's press, so it is not a second request either.
        harness.click(harness.find("passwordField"));
        harness.press(Qt::Key_Return);
        // Leaves a second request time to arrive before the requests are counted.
        QTest::qWait(50);
        QCOMPARE(harness.server.requests().size(), 1);

        QTRY_VERIFY(submit->isEnabled());
        // Only the fixed beginning is compared; the rest describes the network error.
        QVERIFY(harness.registry.context.toastService()->message().startsWith(
            QStringLiteral("Erreur de connexion au serveur: ")));
    }

    void enterInAnySignInFieldSubmits()
    {
        QuickPageHarness harness;
        harness.server.on("POST", "/api/auth/login", Reply::json(401, R"({"status":401,"message":"Refusé","data":null})"));
        QVERIFY(harness.show(Routes::Login));
        // The page opens with the keyboard in the e-mail field.
        QTRY_VERIFY(holdsFocus(harness, harness.find("emailField")));
        verifyTabOrder(harness, {"loginTab", "registerTab", "emailField", "passwordField", "passwordFieldEye",
                                 "submitButton"});

        // Enter in the e-mail field runs the button's checks first.
        harness.type(harness.find("emailField"), QStringLiteral("ana@example.org"));
        harness.press(Qt::Key_Return);
        // Compared at once, since the form's own check answers without the server. The empty
        // request list below confirms that nothing was sent.
        QCOMPARE(toast(harness), QStringLiteral("Veuillez saisir un mot de passe"));
        QVERIFY(harness.server.requests().isEmpty());

        // Tab, type, Enter: the eye toggles with Enter without sending anything.
        harness.press(Qt::Key_Tab);
        // Typed without naming a field: the text reaches the password only if Tab has moved the
        // focus there.
        typeText(harness.view.get(), QStringLiteral("secret"));
        harness.press(Qt::Key_Tab);
        // The focus is on the eye, so Enter must act on the eye and not submit the form, although
        // e-mail and password are both filled by now.
        harness.press(Qt::Key_Return);
        QCOMPARE(harness.find("passwordField")->property("echoMode").toInt(), 0);
        QVERIFY(harness.server.requests().isEmpty());

        harness.find("passwordField")->forceActiveFocus();
        // Key_Enter is the key of the numeric keypad and Key_Return the main one. Qt reports them
        // separately, so both are exercised.
        harness.press(Qt::Key_Enter);
        QVERIFY(harness.server.waitForRequests(1));
        QCOMPARE(harness.server.requests().at(0).jsonText("password"), QStringLiteral("secret"));
        QTRY_COMPARE(toast(harness), QStringLiteral("Refusé"));
    }

    void enterInAnyRegistrationFieldSubmits()
    {
        QuickPageHarness harness;
        // The reply carries a general message and a list of errors by field. The first ends up in
        // the toast, the second under the e-mail field.
        harness.server.on("POST", "/api/auth/register",
                          Reply::json(422, R"({"status":422,"message":"Les données envoyées ne sont pas valides.",)"
                                           R"("data":{"errors":{"email":["Cette adresse e-mail est déjà utilisée."]}}})"));
        QVERIFY(harness.show(Routes::Login));
        harness.click(harness.find("registerTab"));
        verifyTabOrder(harness, {"emailField", "usernameField", "passwordField", "passwordFieldEye",
                                 "confirmationField", "confirmationFieldEye", "submitButton"});

        harness.type(harness.find("emailField"), QStringLiteral("ana@example.org"));
        harness.type(harness.find("passwordField"), QStringLiteral("secret12"));
        // Two spaces: a name made of blanks must be refused like an empty one.
        harness.type(harness.find("usernameField"), QStringLiteral("  "));
        harness.press(Qt::Key_Return);
        QCOMPARE(toast(harness), QStringLiteral("Veuillez saisir un pseudo"));
        QTRY_VERIFY(harness.find("usernameError")->isVisible());

        harness.type(harness.find("usernameField"), QStringLiteral("Ana"));
        // Typing clears the error at once, without another submission.
        QVERIFY(!harness.find("usernameError")->isVisible());
        // Differs from the password in its last character only, and has the same length.
        harness.type(harness.find("confirmationField"), QStringLiteral("secret1T"));
        harness.press(Qt::Key_Return);
        QCOMPARE(toast(harness), QStringLiteral("Les mots de passe ne correspondent pas"));
        QVERIFY(harness.server.requests().isEmpty());

        // Corrects the confirmation in place: End moves to the end, Backspace removes the `T`, and
        // the `2` makes it `secret12`.
        harness.press(Qt::Key_End);
        harness.press(Qt::Key_Backspace);
        typeText(harness.view.get(), QStringLiteral("2"));
        harness.press(Qt::Key_Enter);
        QVERIFY(harness.server.waitForRequests(1));
        QCOMPARE(harness.server.requests().at(0).path, QStringLiteral("/api/auth/register"));
        QTRY_COMPARE(toast(harness), QStringLiteral("Les données envoyées ne sont pas valides."));
        // The server's message for the e-mail shows under the e-mail field.
        QTRY_VERIFY(harness.find("emailError")->isVisible());
        QCOMPARE(harness.find("emailError")->property("text").toString(),
                 QStringLiteral("Cette adresse e-mail est déjà utilisée."));
    }

    void enterUnlocksAndEveryWrongCodeRestartsTheShake()
    {
        QuickPageHarness harness;
        seedLockedSession(harness, QStringLiteral("secret"));
        QVERIFY(harness.show(Routes::Unlock));
        QTRY_VERIFY(harness.find("userBox")->isVisible());
        QQuickItem* code = harness.find("codeField");
        QObject* shake = harness.find<QObject>("shakeAnimation");
        QVERIFY(shake);
        // The animation is known here only as a QObject, so the spy needs the signal by name
        // instead of a member pointer.
        QSignalSpy shakes(shake, SIGNAL(started()));
        auto* viewModel = harness.root()->findChild<UnlockViewModel*>();
        verifyTabOrder(harness, {"codeField", "codeFieldEye", "unlockButton", "otherAccountButton"});

        harness.type(code, QStringLiteral("wrong"));
        harness.press(Qt::Key_Return);
        QTRY_COMPARE(shakes.count(), 1);
        // A wrong code empties the field, so the next attempt starts from nothing.
        QCOMPARE(text(code), QString());
        QVERIFY(harness.root()->property("shakeProgress").toDouble() < 1.0);

        // Typed without a click, so the field must have kept the focus after the failure.
        typeText(harness.view.get(), QStringLiteral("again"));
        harness.press(Qt::Key_Enter);
        // The second wrong code must start the animation anew, even if the first run has not
        // finished.
        QTRY_COMPARE(shakes.count(), 2);
        QCOMPARE(harness.registry.context.accessCodeProvider()->failedAttempts(), 2);

        typeText(harness.view.get(), QStringLiteral("secret"));
        harness.press(Qt::Key_Return);
        QTRY_COMPARE(harness.registry.context.navigator()->currentRoute(), Routes::Dashboard);
        QVERIFY(!viewModel->busy());
        // Still two: the right code unlocks without shaking the form.
        QCOMPARE(shakes.count(), 2);
    }

    void enterInAnyChangeCodeFieldSaves()
    {
        QuickPageHarness harness;
        seedLockedSession(harness, QStringLiteral("secret"));
        QVERIFY(harness.show(Routes::Profile));
        QTRY_VERIFY(harness.find("changeCodeButton"));
        QQuickItem* error = harness.find("profileError");
        harness.click(harness.find("changeCodeButton"));
        QTRY_VERIFY(harness.find("currentCodeField")->isVisible());
        verifyTabOrder(harness, {"currentCodeField", "newCodeField", "confirmCodeField", "cancelCodeButton",
                                 "saveCodeButton"});

        // Nothing is typed; the call brings the focus back from the save button, where the tab
        // check left it. Enter and the typeText calls below go to the focused field.
        harness.type(harness.find("currentCodeField"), QString());
        harness.press(Qt::Key_Return);
        QCOMPARE(error->property("text").toString(), QStringLiteral("Veuillez entrer votre code actuel"));

        typeText(harness.view.get(), QStringLiteral("secret"));
        harness.press(Qt::Key_Tab);
        // Three characters, one below the minimum of four.
        typeText(harness.view.get(), QStringLiteral("abc"));
        harness.press(Qt::Key_Enter);
        QCOMPARE(error->property("text").toString(),
                 QStringLiteral("Le nouveau code doit avoir au moins 4 caractères"));

        // Added to the `abc` already there, because the refusal left both the text and the focus
        // alone. The new code is now `abcd`, the shortest length accepted, and matches the
        // confirmation typed next.
        typeText(harness.view.get(), QStringLiteral("d"));
        harness.press(Qt::Key_Tab);
        typeText(harness.view.get(), QStringLiteral("abcd"));
        harness.press(Qt::Key_Return);
        QTRY_COMPARE(harness.find("profileSuccess")->property("text").toString(),
                     QStringLiteral("Code changé avec succès !"));
        // The error of the previous attempt must not stay beside the success message.
        QVERIFY(!error->isVisible());
    }

    void otherAccountAsksFirstAndTheDialogClosesWithTheStack()
    {
        QuickPageHarness harness;
        seedLockedSession(harness, QStringLiteral("secret"));
        // Ties the session to the navigation, so that signing out can lead to the login page. It
        // refers to objects of the harness and is declared after it, so it is destroyed first.
        SessionListener listener(*harness.registry.context.accessCodeProvider(), *harness.registry.context.navigator());
        QVERIFY(harness.show(Routes::Unlock));
        Navigator& navigator = *harness.registry.context.navigator();
        QObject* dialog = harness.find<QObject>("logoutDialog");

        harness.click(harness.find("otherAccountButton"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(navigator.openPopupCount(), 1);
        harness.click(harness.find("cancelLogout"));
        // Cancelling must leave both the stack and the session as they were, which the next two
        // checks confirm.
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(navigator.routes(), QList<Routes::Route>{Routes::Unlock});
        QVERIFY(harness.registry.context.accessCodeProvider()->isLoggedInToApi());

        // A reset of the stack closes the open dialog.
        harness.click(harness.find("otherAccountButton"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        // The route is the one already shown, so the closing comes from the reset itself and not
        // from a change of page.
        navigator.resetTo(Routes::Unlock);
        QTRY_VERIFY(!dialog->property("visible").toBool());

        harness.click(harness.find("otherAccountButton"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        harness.click(harness.find("confirmLogout"));
        // Signing out replaces the whole stack: the unlock page must not remain underneath the
        // login page.
        QTRY_COMPARE(navigator.routes(), QList<Routes::Route>{Routes::Login});
        // The token has to leave the credential store too, or the next start would find a session
        // again. The removal may finish after the navigation, hence the wait.
        QTRY_VERIFY(!harness.registry.credentials->stored(AccessCodeNotifier::kApiTokenKey));
    }
};

QTEST_MAIN(AuthPagesTest)
#include "auth_pages_test.moc"
