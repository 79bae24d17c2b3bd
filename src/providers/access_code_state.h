#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The session record: whether the application is unlocked, whether a server token is
// stored, and how many wrong codes were typed since the last success, lock or logout.
// Immutable: every change makes a new record.
class AccessCodeState {
    Q_GADGET
    QML_VALUE_TYPE(accessCodeState)
    Q_PROPERTY(bool isAuthenticated READ isAuthenticated CONSTANT)
    Q_PROPERTY(bool isLoggedInToApi READ isLoggedInToApi CONSTANT)
    Q_PROPERTY(int failedAttempts READ failedAttempts CONSTANT)

public:
    AccessCodeState() = default;
    AccessCodeState(bool isAuthenticated, bool isLoggedInToApi, int failedAttempts)
        : m_isAuthenticated(isAuthenticated), m_isLoggedInToApi(isLoggedInToApi), m_failedAttempts(failedAttempts)
    {
    }

    bool isAuthenticated() const { return m_isAuthenticated; }
    bool isLoggedInToApi() const { return m_isLoggedInToApi; }
    int failedAttempts() const { return m_failedAttempts; }

    struct Changes {
        std::optional<bool> isAuthenticated;
        std::optional<bool> isLoggedInToApi;
        std::optional<int> failedAttempts;
    };

    // A record with the given fields replaced and the others copied.
    AccessCodeState copyWith(const Changes& changes) const
    {
        return {changes.isAuthenticated.value_or(m_isAuthenticated),
                changes.isLoggedInToApi.value_or(m_isLoggedInToApi),
                changes.failedAttempts.value_or(m_failedAttempts)};
    }

    bool operator==(const AccessCodeState&) const = default;

private:
    bool m_isAuthenticated = false;
    bool m_isLoggedInToApi = false;
    int m_failedAttempts = 0;
};

Q_DECLARE_METATYPE(AccessCodeState)
