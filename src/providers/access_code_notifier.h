#pragma once

#include "core/one_shot_timer.h"
#include "core/result.h"
#include "providers/access_code_state.h"
#include "providers/user_info.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class CredentialStore;
class PreferenceStore;

// The session state holder: whether a server token is stored, whether the application is
// unlocked, the digest of the local access code and the inactivity lock. One immutable
// AccessCodeState is replaced whole on every change; stateChanged(previous, next) is emitted
// synchronously, listeners called in the order they connected.
//
// Asynchronous operations complete through a callback that runs later on the UI thread; it
// is dropped when its `context` object has been destroyed by then.
class AccessCodeNotifier : public QObject {
    Q_OBJECT
    Q_PROPERTY(AccessCodeState state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool isAuthenticated READ isAuthenticated NOTIFY stateChanged)
    Q_PROPERTY(bool isLoggedInToApi READ isLoggedInToApi NOTIFY stateChanged)
    Q_PROPERTY(int failedAttempts READ failedAttempts NOTIFY stateChanged)

public:
    using BoolCallback = std::function<void(bool)>;
    using UserInfoCallback = std::function<void(const UserInfo&)>;
    using DoneCallback = std::function<void()>;

    static constexpr int kMinimumCodeLength = 4;
    static constexpr std::chrono::minutes kDefaultLockTimeout{20};
    // What a negative stored timeout ("never") becomes: a year, which in practice never expires.
    static constexpr std::chrono::seconds kNeverLockTimeout{31'536'000};

    static constexpr const char* kCodeHashKey = "plenora_code_hash";
    static constexpr const char* kEmailKey = "plenora_email";
    static constexpr const char* kUsernameKey = "plenora_username";
    static constexpr const char* kApiTokenKey = "plenora_api_token";
    static constexpr const char* kLockTimeoutKey = "plenora_lock_timeout_minutes";
    static constexpr const char* kOldPinHashKey = "user_pin_hash";
    static constexpr const char* kOldPinSaltKey = "pin_salt";

    // Starts reading the stored session at once (without making the caller wait).
    // `inactivityTimer` defaults to a real timer.
    AccessCodeNotifier(PreferenceStore& preferences, CredentialStore& credentials,
                       std::unique_ptr<OneShotTimer> inactivityTimer = {}, QObject* parent = nullptr);
    ~AccessCodeNotifier() override;

    const AccessCodeState& state() const { return m_state; }
    bool isAuthenticated() const { return m_state.isAuthenticated(); }
    bool isLoggedInToApi() const { return m_state.isLoggedInToApi(); }
    int failedAttempts() const { return m_state.failedAttempts(); }
    std::chrono::milliseconds lockTimeout() const { return m_lockTimeout; }
    bool isInactivityTimerRunning() const;

    // E-mail, user name and server token as stored.
    void getUserInfo(QObject* context, UserInfoCallback done);
    // Stores a new session after a successful login or registration and unlocks.
    void registerUser(const QString& token, const QString& code, const QString& email, const QString& username,
                      QObject* context, BoolCallback done);
    // Checks a code typed on the unlock page; the right code unlocks, a wrong one is counted.
    void validateCode(const QString& code, QObject* context, BoolCallback done);
    // Replaces the stored digest after validating the current code (with all its effects).
    void changeCode(const QString& currentCode, const QString& newCode, QObject* context, BoolCallback done);
    // Sets isLoggedInToApi from the stored token and completes with it.
    void checkApiLoginStatus(QObject* context, BoolCallback done);
    // Forgets the stored session, then publishes the logged-out record.
    void logoutCompletely(QObject* context, DoneCallback done);

    Q_INVOKABLE void lockScreen();
    Q_INVOKABLE void resetInactivityTimer();
    Q_INVOKABLE void logoutCompletely() { logoutCompletely(nullptr, {}); }
    // Stops the timer; the holder publishes nothing afterwards.
    void dispose();

signals:
    void stateChanged(const AccessCodeState& previous, const AccessCodeState& next);

private:
    using TokenCallback = std::function<void(Result<std::optional<QString>>)>;
    using StepCallback = std::function<void(bool ok)>;

    void initialize();
    void readToken(TokenCallback done);
    void writeToken(const QString& token, StepCallback done);
    void clearStoredSession(DoneCallback done);
    void storeSession(const QString& digest, const QString& token, const QString& email, const QString& username,
                      StepCallback done);
    void publish(const AccessCodeState& next);
    void startInactivityTimer();

    PreferenceStore& m_preferences;
    CredentialStore& m_credentials;
    std::unique_ptr<OneShotTimer> m_timer;
    AccessCodeState m_state;
    std::chrono::milliseconds m_lockTimeout = kDefaultLockTimeout;
    // Raised by every logout: a completion begun before it must not bring the old session back.
    quint64 m_sessionEpoch = 0;
    quint64 m_publications = 0;
    bool m_disposed = false;
};
