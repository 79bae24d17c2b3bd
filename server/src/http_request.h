#pragma once

#include <cstddef>
#include <map>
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
    // Orders header names without regard to case; fields of one name keep the order they came in.
    struct NameOrder {
        // Fields are found by a name given as any text, without building a string of it.
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    using Headers = std::multimap<std::string, std::string, NameOrder>;

    std::string method;
    // The decoded path of the target, without its query.
    std::string path;
    std::string body;
    // The address of the peer, as text.
    std::string remote_addr;
    // The groups of the route's pattern, matched against `path`.
    std::smatch matches;
    Headers headers;

    // Splits the target into `path` and query parameters, decoding both.
    void setTarget(std::string_view target);
    void addHeader(std::string_view name, std::string_view value);

    // `index` counts the fields of that name in the order they came. The empty text when there
    // is no such field.
    const std::string& get_header_value(std::string_view name, std::size_t index = 0) const;
    std::size_t get_header_value_count(std::string_view name) const;

    bool has_param(std::string_view key) const;
    // The first value of a query parameter; the empty text when there is none.
    std::string get_param_value(std::string_view key) const;

private:
    std::vector<std::pair<std::string, std::string>> m_params;
};

} // namespace plenora::server
