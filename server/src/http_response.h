#pragma once

#include "store_records.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plenora::server {

// What a route answers, before the server frames it as HTTP. As with HttpRequest, the
// setters keep cpp-httplib's names.
struct HttpResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    // A constant's text, which outlives every response.
    std::string_view contentType;
    std::string body;
    // A body the reply cache keeps, sent from there without a copy: in place of `body` when set.
    std::shared_ptr<const std::string> keptBody;
    // Set by the event stream's route once the token is checked: the connection becomes a
    // stream of this user's changes instead of carrying a reply.
    std::optional<User> eventStreamUser;

    void set_header(std::string name, std::string value) { headers.emplace_back(std::move(name), std::move(value)); }
    // The type is a constant's text (GzipCoding::contentType), never a string of the moment.
    void set_content(std::string content, const char* constantType)
    {
        body = std::move(content);
        contentType = constantType;
    }
};

} // namespace plenora::server
