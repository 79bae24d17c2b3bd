#include "request_parser.h"

#include "http_limits.h"

#include <boost/beast/http/error.hpp>

#include <limits>

namespace plenora::server {

namespace http = boost::beast::http;

RequestParser::RequestParser(HttpRequest recycled) : m_request(std::move(recycled))
{
    m_request.recycle();
    header_limit(static_cast<std::uint32_t>(HttpLimits::maximumHeaderBytes));
    // The body's size is checked as it is decoded, and against the route first: a refused
    // request is answered without its body being read at all.
    body_limit(std::numeric_limits<std::uint64_t>::max());
    eager(false);
}

int RequestParser::refusalStatus(const error_code& error, string_view received) const
{
    if (m_refusal)
        return *m_refusal;
    if (error == http::error::header_limit) {
        // The header section is parsed once whole: a request line too long to have ended
        // within its own limit is told apart here.
        const auto lineEnd = received.substr(0, HttpLimits::maximumRequestLineBytes + 2).find('\n');
        return lineEnd == string_view::npos ? 414 : 431;
    }
    if (error == http::error::body_limit)
        return 413;
    return 400;
}

void RequestParser::refuse(int status, error_code& error)
{
    m_refusal = status;
    error = http::error::bad_value;
}

void RequestParser::on_request_impl(http::verb, string_view methodText, string_view target, int, error_code& error)
{
    if (methodText.size() + target.size() + sizeof " HTTP/1.1" > HttpLimits::maximumRequestLineBytes) {
        refuse(414, error);
        return;
    }
    m_request.method = std::string(methodText);
    m_request.setTarget(std::string_view(target.data(), target.size()));
}

void RequestParser::on_response_impl(int, string_view, int, error_code& error)
{
    error = http::error::bad_method;
}

void RequestParser::on_field_impl(http::field, string_view nameText, string_view value, error_code& error)
{
    if (++m_fields > HttpLimits::maximumHeaderFields) {
        refuse(431, error);
        return;
    }
    m_request.addHeader(std::string_view(nameText.data(), nameText.size()), std::string_view(value.data(), value.size()));
}

void RequestParser::on_header_impl(error_code& error)
{
    const std::string& coding = m_request.get_header_value("Content-Encoding");
    if (m_request.get_header_value_count("Content-Encoding") > 1 || !BodyDecoder::decodes(coding)) {
        refuse(415, error);
        return;
    }
    m_decoder.emplace(coding, HttpLimits::maximumBodyBytes);
}

void RequestParser::on_body_init_impl(const boost::optional<std::uint64_t>&, error_code&)
{
}

std::size_t RequestParser::on_body_impl(string_view body, error_code& error)
{
    takeBody(body, error);
    return body.size();
}

void RequestParser::on_chunk_header_impl(std::uint64_t, string_view, error_code&)
{
}

std::size_t RequestParser::on_chunk_body_impl(std::uint64_t, string_view body, error_code& error)
{
    takeBody(body, error);
    return body.size();
}

void RequestParser::takeBody(string_view piece, error_code& error)
{
    m_receivedBodyBytes += piece.size();
    if (m_receivedBodyBytes > HttpLimits::maximumBodyBytes) {
        refuse(413, error);
        return;
    }
    switch (m_decoder->add(std::string_view(piece.data(), piece.size()), m_request.body)) {
    case BodyDecoder::Outcome::Fine:
        return;
    case BodyDecoder::Outcome::TooLarge:
        refuse(413, error);
        return;
    case BodyDecoder::Outcome::Malformed:
        refuse(400, error);
        return;
    }
}

void RequestParser::on_finish_impl(error_code& error)
{
    if (m_decoder && m_decoder->finish() != BodyDecoder::Outcome::Fine)
        refuse(400, error);
}

} // namespace plenora::server
