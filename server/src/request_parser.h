#pragma once

#include "body_decoder.h"
#include "http_request.h"

#include <boost/beast/http/basic_parser.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace plenora::server {

// Reads one request into an HttpRequest within HttpLimits: the request line, at most so many
// header fields, and a body (whatever its framing) decoded from its Content-Encoding as it
// comes. A request beyond a limit stops the parse with the status to answer it with.
class RequestParser : public boost::beast::http::basic_parser<true> {
public:
    using error_code = boost::beast::error_code;
    using string_view = boost::beast::string_view;

    // Reads into `recycled` (HttpRequest::recycle), or a new request.
    explicit RequestParser(HttpRequest recycled = {});

    HttpRequest& request() { return m_request; }
    // Why the parse stopped, as the status to answer (400 for what is merely malformed);
    // given the error the parse stopped with.
    int refusalStatus(const error_code& error, string_view received) const;
    // Body bytes as they came, before decoding.
    std::uint64_t receivedBodyBytes() const { return m_receivedBodyBytes; }

private:
    void on_request_impl(boost::beast::http::verb method, string_view methodText, string_view target, int version,
                         error_code& error) override;
    void on_response_impl(int status, string_view reason, int version, error_code& error) override;
    void on_field_impl(boost::beast::http::field name, string_view nameText, string_view value,
                       error_code& error) override;
    void on_header_impl(error_code& error) override;
    void on_body_init_impl(const boost::optional<std::uint64_t>& contentLength, error_code& error) override;
    std::size_t on_body_impl(string_view body, error_code& error) override;
    void on_chunk_header_impl(std::uint64_t size, string_view extensions, error_code& error) override;
    std::size_t on_chunk_body_impl(std::uint64_t remaining, string_view body, error_code& error) override;
    void on_finish_impl(error_code& error) override;

    // Stops the parse, to be answered with `status`.
    void refuse(int status, error_code& error);
    void takeBody(string_view piece, error_code& error);

    HttpRequest m_request;
    std::size_t m_fields = 0;
    std::uint64_t m_receivedBodyBytes = 0;
    std::optional<BodyDecoder> m_decoder;
    std::optional<int> m_refusal;
};

} // namespace plenora::server
