#pragma once

#include <cstddef>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plenora::server {

// One request as the routes see it. The members and accessors keep the names the routes were
// first written with (those of cpp-httplib), so that they read the same on this server.
class HttpRequest {
public:

    std::string method;
    // The decoded path of the target, without its query.
    std::string path;
    std::string body;
    // The address of the peer, as text.
    std::string remote_addr;
    // The groups of the route's pattern, matched against `path`.
    std::smatch matches;

    // Splits the target into `path` and query parameters, decoding both.
    void setTarget(std::string_view target);
    void addHeader(std::string_view name, std::string_view value);
    // Empties the request for the next one on its connection (same peer), keeping the room its
    // fields took, so that the next request's fields are mostly stored without allocating.
    void recycle();

    // `index` counts the fields of that name in the order they came. The empty text when there
    // is no such field.
    const std::string& get_header_value(std::string_view name, std::size_t index = 0) const;
    std::size_t get_header_value_count(std::string_view name) const;

    bool has_param(std::string_view key) const;
    // The first value of a query parameter; the empty text when there is none.
    std::string get_param_value(std::string_view key) const;

private:
    // The header fields in the order they came; those from m_fieldCount on are room kept from
    // an earlier request.
    std::vector<std::pair<std::string, std::string>> m_fields;
    std::size_t m_fieldCount = 0;
    std::vector<std::pair<std::string, std::string>> m_params;
};

} // namespace plenora::server
