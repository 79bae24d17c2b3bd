// The yardstick of server_http_load.sh: a Boost.Beast server with nothing of Plenora, which
// answers every request with the same reply, read once from a file, on one I/O thread per
// processor core it may use. What plenora-server's cached reads are measured against.
//
//   bare_beast_server PORT BODY_FILE [CONTENT_ENCODING]
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <fstream>
#include <iostream>
#include <memory>
#include <sched.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using asio::ip::tcp;

namespace {

// Serves one connection by alternating between one read and one write. Nothing else owns the
// session: each pending handler holds a shared pointer to it, so when an error ends the chain the
// last pointer goes and the socket closes.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, std::shared_ptr<const std::string> reply)
        : m_socket(std::move(socket)), m_reply(std::move(reply))
    {
    }

    void read()
    {
        // The parser fills this message, so it starts empty each time. The buffer is not cleared,
        // because it may already hold the beginning of the next request.
        m_request = {};
        http::async_read(m_socket, m_buffer, m_request, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error)
                return;
            // All sessions send the same constant bytes without copying them. `self` keeps them
            // alive until the write is over.
            asio::async_write(self->m_socket, asio::buffer(*self->m_reply),
                              [self](beast::error_code error, std::size_t) {
                                  if (!error)
                                      self->read();
                              });
        });
    }

private:
    tcp::socket m_socket;
    beast::flat_buffer m_buffer;
    http::request<http::string_body> m_request;
    std::shared_ptr<const std::string> m_reply;
};

// Keeps one accept pending by calling itself from the handler, after an error too, so the I/O
// context does not run out of work. The acceptor and the context are held by reference and must
// outlive it.
void accept(tcp::acceptor& acceptor, asio::io_context& io, const std::shared_ptr<const std::string>& reply)
{
    // The strand keeps one connection's handlers from running at the same time, although several
    // threads run the context. Session therefore needs no lock.
    acceptor.async_accept(asio::make_strand(io), [&acceptor, &io, reply](beast::error_code error, tcp::socket socket) {
        if (!error) {
            socket.set_option(tcp::no_delay(true));
            std::make_shared<Session>(std::move(socket), reply)->read();
        }
        accept(acceptor, io, reply);
    });
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::cerr << "usage: bare_beast_server PORT BODY_FILE [CONTENT_ENCODING]\n";
        return 2;
    }
    std::ifstream file(argv[2], std::ios::binary);
    std::stringstream body;
    body << file.rdbuf();
    http::response<http::string_body> reply{http::status::ok, 11};
    reply.set(http::field::content_type, "application/json; charset=utf-8");
    reply.set(http::field::vary, "Accept-Encoding");
    if (argc > 3)
        reply.set(http::field::content_encoding, argv[3]);
    reply.body() = body.str();
    // Derives Content-Length from the body, so it comes after the body is set and before the reply
    // is serialized.
    reply.prepare_payload();
    std::ostringstream bytes;
    bytes << reply;
    const auto serialized = std::make_shared<const std::string>(bytes.str());

    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    // Counts the processors in the affinity mask, not those of the machine: pinned to 2 of 8
    // cores, it gives 2. An empty mask still gives one thread.
    const int threads = std::max(1, CPU_COUNT(&allowed));
    asio::io_context io(threads);
    tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(std::stoi(argv[1]))));
    acceptor.listen(asio::socket_base::max_listen_connections);
    accept(acceptor, io, serialized);
    // Asks the acceptor for the port, so that PORT 0 prints the one the system picked.
    std::cout << "bare_beast_server listening on http://127.0.0.1:" << acceptor.local_endpoint().port() << std::endl;
    std::vector<std::thread> pool;
    // Starts at 1 because the main thread runs the context as well: 4 threads are 3 here plus this
    // one.
    for (int i = 1; i < threads; ++i)
        pool.emplace_back([&io] { io.run(); });
    io.run();
}
