#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

namespace plenora::server {

// A request that cannot be served as asked; it becomes the reply envelope with this
// status, French message and data.
class ApiError : public std::runtime_error {
public:
    ApiError(int status, const std::string& message, nlohmann::ordered_json data = nullptr)
        : std::runtime_error(message), m_status(status), m_data(std::move(data))
    {
    }

    static ApiError badRequest(const std::string& message) { return ApiError(400, message); }
    static ApiError unauthorized(const std::string& message) { return ApiError(401, message); }
    static ApiError notFound(const std::string& message) { return ApiError(404, message); }
    // 429, with the wait sent as Retry-After.
    static ApiError tooManyRequests(const std::string& message, std::chrono::seconds retryAfter)
    {
        ApiError error(429, message);
        error.m_retryAfter = retryAfter;
        return error;
    }

    int status() const { return m_status; }
    const nlohmann::ordered_json& data() const { return m_data; }
    const std::optional<std::chrono::seconds>& retryAfter() const { return m_retryAfter; }

private:
    int m_status;
    nlohmann::ordered_json m_data;
    std::optional<std::chrono::seconds> m_retryAfter;
};

} // namespace plenora::server
