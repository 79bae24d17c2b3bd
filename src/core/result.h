#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

// The outcome of an operation that may fail with a human-readable message.
// Services hand these to their callers instead of throwing.
struct Error {
    QString message;
    // The other end could not be reached at all (no connection, a connection cut, no answer
    // in time, a name or TLS failure), as opposed to an answer that said no.
    bool unreachable = false;
    bool operator==(const Error&) const = default;
};

template <typename T>
class Result {
public:
    // Both constructors are implicit, so a function can return a plain value or an Error directly.
    Result(T value) : m_data(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : m_data(std::in_place_index<1>, std::move(error)) {}

    static Result failure(QString message) { return Result(Error{std::move(message)}); }

    bool ok() const { return m_data.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return std::get<0>(m_data); }
    T& value() & { return std::get<0>(m_data); }
    // Lets the value be moved out of an expiring result instead of copied.
    T&& value() && { return std::get<0>(std::move(m_data)); }
    const T& operator*() const& { return value(); }
    const T* operator->() const { return &value(); }

    const QString& error() const { return std::get<1>(m_data).message; }
    bool isUnreachable() const { return !ok() && std::get<1>(m_data).unreachable; }

private:
    std::variant<T, Error> m_data;
};

template <>
class Result<void> {
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)) {}

    static Result failure(QString message) { return Result(Error{std::move(message)}); }
    static Result success() { return {}; }

    bool ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return ok(); }
    // Call only after a failure: on success there is no Error to read, and this access is
    // unchecked.
    const QString& error() const { return m_error->message; }

private:
    std::optional<Error> m_error;
};
