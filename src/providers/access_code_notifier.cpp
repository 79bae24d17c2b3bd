/*
 * Keeps the lock and login state of a session whose token lives in the credential store and whose
 * code digest, email and username live in the preferences. Operations read or write those stores
 * asynchronously, hash codes on a worker thread, and come back to this object's thread to
 * publish() the new state. Two counters protect against overlap: m_sessionEpoch changes at logout,
 * so registrations, validations and code changes begun earlier give up, and m_publications tells
 * the initial read that a newer state is already out. A successful unlock or registration starts
 * the inactivity timer, whose timeout locks the screen.
 */
#include "providers/access_code_notifier.h"

#include "core/access_code_digest.h"
#include "core/guarded_callback.h"
#include "core/system_one_shot_timer.h"
#include "platform/credential_store.h"
#include "platform/preference_store.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {

const QString key(const char* name)
{
    return QString::fromLatin1(name);
}

// An empty string counts as absent, so a blank token or digest never passes for a stored one.
bool present(const std::optional<QString>& value)
{
    return value && !value->isEmpty();
}

// Carries the worker's findings back to the object's thread, where the preferences are read and
// written.
struct Verification {
    bool matches = false;
    // The code's digest in the current form when the stored one was in the older form.
    QString upgraded;
};

} // namespace

// Both stores are held by reference and must outlive this object. A null timer selects the system
// one; passing another lets the caller control the timeouts.
AccessCodeNotifier::AccessCodeNotifier(PreferenceStore& preferences, CredentialStore& credentials,
                                       std::unique_ptr<OneShotTimer> inactivityTimer, QObject* parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_credentials(credentials)
    , m_timer(inactivityTimer ? std::move(inactivityTimer) : std::make_unique<SystemOneShotTimer>())
{
    connect(m_timer.get(), &OneShotTimer::timeout, this, &AccessCodeNotifier::lockScreen);
    initialize();
}

AccessCodeNotifier::~AccessCodeNotifier() = default;

bool AccessCodeNotifier::isInactivityTimerRunning() const
{
    return m_timer->isActive();
}

void AccessCodeNotifier::initialize()
{
    // A timeout stored with another type than an integer is ignored: the default applies.
    const Result<std::optional<qint64>> minutes = m_preferences.getInt(key(kLockTimeoutKey));
    if (minutes.ok() && minutes.value()) {
        // The preference is in minutes: 5 becomes 300000 ms, while a negative number such as -1
        // selects kNeverLockTimeout.
        const qint64 stored = *minutes.value();
        m_lockTimeout = stored < 0 ? std::chrono::milliseconds(kNeverLockTimeout)
                                   : std::chrono::milliseconds(std::chrono::minutes(stored));
    }

    // If an operation publishes before the token read completes, the count no longer matches and
    // the start-up state is not published over it.
    const quint64 publicationsAtStart = m_publications;
    const QPointer<AccessCodeNotifier> self(this);
    readToken([self, publicationsAtStart](Result<std::optional<QString>> token) {
        // A token or digest that could not be read is not the same as an absent one: nothing is
        // published or cleared on a failure.
        if (!self || !token.ok())
            return;
        const Result<std::optional<QString>> digest = self->m_preferences.getString(key(kCodeHashKey));
        if (!digest.ok())
            return;
        const bool tokenPresent = present(token.value());
        // An operation that already published knows better than what was read at start.
        if (self->m_publications == publicationsAtStart)
            self->publish(self->m_state.copyWith({.isAuthenticated = false, .isLoggedInToApi = tokenPresent}));
        // A digest without a token cannot unlock anything, as validateCode() requires both, so the
        // remains of that session are removed. No one waits for the result, hence the empty
        // callback.
        if (!tokenPresent && present(digest.value()))
            self->clearStoredSession({});
    });
}

void AccessCodeNotifier::getUserInfo(QObject* context, UserInfoCallback done)
{
    const UserInfoCallback finish = guardedBy(context, std::move(done));
    const QPointer<AccessCodeNotifier> self(this);
    readToken([self, finish](Result<std::optional<QString>> token) {
        if (!self)
            return;
        const Result<std::optional<QString>> email = self->m_preferences.getString(key(kEmailKey));
        const Result<std::optional<QString>> username = self->m_preferences.getString(key(kUsernameKey));
        // One failed read blanks the whole answer, so the caller does not receive a mix of known
        // and missing fields. An absent entry is no failure and comes back as std::nullopt.
        if (!token.ok() || !email.ok() || !username.ok()) {
            finish(UserInfo{});
            return;
        }
        finish(UserInfo{email.value(), username.value(), token.value()});
    });
}

void AccessCodeNotifier::registerUser(const QString& token, const QString& code, const QString& email,
                                      const QString& username, QObject* context, BoolCallback done)
{
    const BoolCallback finish = guardedBy(context, std::move(done));
    if (code.size() < kMinimumCodeLength) {
        // The refusal is queued, so the callback does not run before registerUser() has returned.
        QMetaObject::invokeMethod(this, [finish] { finish(false); }, Qt::QueuedConnection);
        return;
    }
    // Remembered now and compared after each asynchronous step; a logout in between changes the
    // member and makes the registration report false.
    const quint64 epoch = m_sessionEpoch;
    // Hashing runs on a pool thread with its own copy of the code. Passing this to then() brings
    // the continuation back to this object's thread, and drops it if the object is gone.
    QtConcurrent::run([code] { return AccessCodeDigest::hash(code); })
        .then(this, [this, epoch, token, email, username, finish](const QString& digest) {
            // An empty digest means that hashing failed; it must not be stored.
            if (digest.isEmpty() || epoch != m_sessionEpoch) {
                finish(false);
                return;
            }
            const QPointer<AccessCodeNotifier> self(this);
            storeSession(digest, token, email, username, [self, epoch, finish](bool stored) {
                if (!self)
                    return;
                // Checked again because storing the token is asynchronous too, and a logout may
                // have happened since the previous check.
                if (!stored || epoch != self->m_sessionEpoch) {
                    finish(false);
                    return;
                }
                self->publish(AccessCodeState(true, true, 0));
                self->startInactivityTimer();
                finish(true);
            });
        });
}

// Unlocks the screen when a token and a digest are stored and the code matches the digest. Only a
// real mismatch adds a failed attempt: an unreadable or absent entry, or a logout meanwhile,
// answers false and leaves the state alone.
void AccessCodeNotifier::validateCode(const QString& code, QObject* context, BoolCallback done)
{
    const BoolCallback finish = guardedBy(context, std::move(done));
    const quint64 epoch = m_sessionEpoch;
    const QPointer<AccessCodeNotifier> self(this);
    readToken([self, epoch, code, finish](Result<std::optional<QString>> token) {
        if (!self)
            return;
        if (!token.ok() || !present(token.value())) {
            finish(false);
            return;
        }
        const Result<std::optional<QString>> digest = self->m_preferences.getString(key(kCodeHashKey));
        if (!digest.ok() || !present(digest.value())) {
            finish(false);
            return;
        }
        const QString stored = *digest.value();
        // The worker gets copies of the code and digest and touches no member, so it needs no
        // locking.
        QtConcurrent::run([code, stored] {
            Verification verification;
            verification.matches = AccessCodeDigest::verify(code, stored);
            // The upgrade is prepared here because hashing needs the plain code, which an old
            // digest cannot give back.
            if (verification.matches && AccessCodeDigest::isLegacy(stored))
                verification.upgraded = AccessCodeDigest::hash(code);
            return verification;
        }).then(self.data(), [self, epoch, stored, finish](const Verification& verification) {
            if (epoch != self->m_sessionEpoch) {
                finish(false);
                return;
            }
            if (!verification.matches) {
                // The count is taken from the state at this moment, so two wrong codes checked at
                // the same time still add two.
                self->publish(self->m_state.copyWith({.failedAttempts = self->m_state.failedAttempts() + 1}));
                finish(false);
                return;
            }
            // Rewrite an older digest in the current form, unless it changed meanwhile. A failed
            // rewrite keeps the older digest, which still unlocks; the upgrade is tried again then.
            const QString codeHashKey = key(kCodeHashKey);
            if (!verification.upgraded.isEmpty()) {
                const Result<std::optional<QString>> current = self->m_preferences.getString(codeHashKey);
                if (current.ok() && current.value() == stored)
                    self->m_preferences.setString(codeHashKey, verification.upgraded);
            }
            self->publish(AccessCodeState(true, true, 0));
            self->startInactivityTimer();
            finish(true);
        });
    });
}

// Proves the current code through validateCode(), with all its effects: a wrong one adds a failed
// attempt, a right one publishes an unlocked state and starts the timer, even if the new code then
// turns out too short.
void AccessCodeNotifier::changeCode(const QString& currentCode, const QString& newCode, QObject* context,
                                    BoolCallback done)
{
    const BoolCallback finish = guardedBy(context, std::move(done));
    validateCode(currentCode, this, [this, newCode, finish](bool valid) {
        if (!valid || newCode.size() < kMinimumCodeLength) {
            finish(false);
            return;
        }
        // Taken after the validation, which has already checked its own epoch; this one covers the
        // hashing of the new code.
        const quint64 epoch = m_sessionEpoch;
        QtConcurrent::run([newCode] { return AccessCodeDigest::hash(newCode); })
            .then(this, [this, epoch, finish](const QString& digest) {
                if (digest.isEmpty() || epoch != m_sessionEpoch) {
                    finish(false);
                    return;
                }
                // Only the digest is replaced; token, email and username stay. If the write fails,
                // the caller gets false.
                finish(m_preferences.setString(key(kCodeHashKey), digest).ok());
            });
    });
}

void AccessCodeNotifier::checkApiLoginStatus(QObject* context, BoolCallback done)
{
    const BoolCallback finish = guardedBy(context, std::move(done));
    const QPointer<AccessCodeNotifier> self(this);
    readToken([self, finish](Result<std::optional<QString>> token) {
        if (!self)
            return;
        // A failed read says nothing about the login, so the published state stays as it was.
        if (!token.ok()) {
            finish(false);
            return;
        }
        const bool tokenPresent = present(token.value());
        self->publish(self->m_state.copyWith({.isLoggedInToApi = tokenPresent}));
        finish(tokenPresent);
    });
}

// Also the slot for the timer's timeout. It changes only the published state: the stored token and
// digest stay, so the same code unlocks again.
void AccessCodeNotifier::lockScreen()
{
    m_timer->stop();
    publish(m_state.copyWith({.isAuthenticated = false, .failedAttempts = 0}));
}

void AccessCodeNotifier::resetInactivityTimer()
{
    // Activity on a locked screen must not start the timer, as there is nothing left to lock.
    if (m_state.isAuthenticated())
        startInactivityTimer();
}

void AccessCodeNotifier::logoutCompletely(QObject* context, DoneCallback done)
{
    const DoneCallback finish = guardedBy(context, std::move(done));
    // Raised before the clearing starts, so that a registration or validation still under way
    // cannot publish an unlocked state after the logout.
    ++m_sessionEpoch;
    m_timer->stop();
    const QPointer<AccessCodeNotifier> self(this);
    clearStoredSession([self, finish] {
        if (!self)
            return;
        // Published once the clearing has ended, even if a store failed part of the way; the
        // callback carries no success flag.
        self->publish(AccessCodeState(false, false, 0));
        finish();
    });
}

void AccessCodeNotifier::dispose()
{
    m_timer->stop();
    // From here on publish() ignores every state, including those of operations that finish later.
    m_disposed = true;
}

void AccessCodeNotifier::readToken(TokenCallback done)
{
    const QPointer<AccessCodeNotifier> self(this);
    m_credentials.read(key(kApiTokenKey), [self, done](Result<std::optional<QString>> stored) {
        if (!self)
            return;
        // Passes on both a failure and a found value; only a successful read without an entry goes
        // on to the preferences.
        if (!stored.ok() || stored.value()) {
            done(std::move(stored));
            return;
        }
        // Older versions kept the token among the preferences: move it to the credential store.
        Result<std::optional<QString>> legacy = self->m_preferences.getString(key(kApiTokenKey));
        if (!legacy.ok() || !legacy.value()) {
            done(std::move(legacy));
            return;
        }
        const QString token = *legacy.value();
        self->m_credentials.write(key(kApiTokenKey), token, [self, token, done](Result<void> written) {
            if (!self)
                return;
            // The old copy goes only once the new one is written. After a failed write it stays,
            // the caller still gets the token, and the next read tries the move again.
            if (written.ok())
                self->m_preferences.remove(key(kApiTokenKey));
            done(std::optional<QString>(token));
        });
    });
}

void AccessCodeNotifier::writeToken(const QString& token, StepCallback done)
{
    const QPointer<AccessCodeNotifier> self(this);
    m_credentials.write(key(kApiTokenKey), token, [self, done](Result<void> written) {
        if (!self)
            return;
        if (!written.ok()) {
            done(false);
            return;
        }
        // An older copy among the preferences would outlive a logout that fails half-way.
        const QString tokenKey = key(kApiTokenKey);
        done(!self->m_preferences.contains(tokenKey) || self->m_preferences.remove(tokenKey).ok());
    });
}

// The token is written last, after the digest and user details. If a preference fails, the chain
// stops there: entries already written remain, but the new token is not stored.
void AccessCodeNotifier::storeSession(const QString& digest, const QString& token, const QString& email,
                                      const QString& username, StepCallback done)
{
    const bool stored = m_preferences.setString(key(kCodeHashKey), digest).ok()
        && m_preferences.setString(key(kEmailKey), email).ok()
        && m_preferences.setString(key(kUsernameKey), username).ok();
    if (!stored) {
        QMetaObject::invokeMethod(this, [done] { done(false); }, Qt::QueuedConnection);
        return;
    }
    writeToken(token, std::move(done));
}

void AccessCodeNotifier::clearStoredSession(DoneCallback done)
{
    // Removed one after the other; a store that fails stops the clearing and keeps the rest.
    const auto removeAll = [this](std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (!m_preferences.remove(key(name)).ok())
                return false;
        }
        return true;
    };
    // The token goes before the digest. If its removal fails, the digest is kept with it, so the
    // pair can still be unlocked with the code.
    if (!removeAll({kEmailKey, kUsernameKey})) {
        QMetaObject::invokeMethod(this, [done] { if (done) done(); }, Qt::QueuedConnection);
        return;
    }
    const QPointer<AccessCodeNotifier> self(this);
    m_credentials.remove(key(kApiTokenKey), [self, removeAll, done](Result<void> removed) {
        if (!self)
            return;
        if (removed.ok())
            removeAll({kApiTokenKey, kCodeHashKey, kOldPinHashKey, kOldPinSaltKey});
        if (done)
            done();
    });
}

void AccessCodeNotifier::publish(const AccessCodeState& next)
{
    if (m_disposed)
        return;
    // Counted for each state let through, even one equal to the last; initialize() compares this
    // count.
    ++m_publications;
    const AccessCodeState previous = m_state;
    m_state = next;
    // Copies: a listener may publish again before the others have been called.
    const AccessCodeState current = next;
    emit stateChanged(previous, current);
}

void AccessCodeNotifier::startInactivityTimer()
{
    m_timer->start(m_lockTimeout);
}
