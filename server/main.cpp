/*
 * Runs the server process from its command line to its shutdown. Options and the database location
 * are parsed first, then the store is opened, the port bound and requests served on a second
 * thread, each step ending the process with a message if it fails. Meanwhile the main thread polls
 * a flag set by SIGINT or SIGTERM, then stops the server and waits for its thread.
 */
#include "api_server.h"
#include "heap_limits.h"
#include "password_hasher.h"
#include "server_clock.h"
#include "server_options.h"
#include "store_location.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <sys/resource.h>
#include <memory>
#include <thread>
#include <vector>

using namespace plenora::server;

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int)
{
    stopRequested = 1;
}

// Each client connection takes a file descriptor: the usual soft limit of 1024 would stop
// the server far below its --max-connections.
void raiseDescriptorLimit()
{
    // A process may raise its soft limit up to the hard one without privileges. A failure is
    // ignored and leaves the limit as it was.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// An IPv6 address needs brackets in a URL, or its colons would run into the port: "::1" becomes
// "[::1]", while "localhost" stays as it is.
std::string urlHost(const std::string& host)
{
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

} // namespace

int main(int argc, char* argv[])
{
    std::string error;
    // getenv gives null for an unset variable, which a std::string cannot be built from, hence the
    // empty text below.
    const char* databaseUrl = std::getenv(ServerOptions::databaseVariable);
    const auto options = ServerOptions::parse(std::vector<std::string>(argv + 1, argv + argc), error,
                                              databaseUrl ? databaseUrl : "");
    if (!options) {
        std::cerr << "plenora-server : " << error << "\n\n" << ServerOptions::helpText();
        // Status 2 means unusable options or database location; 1 means the database could not be
        // opened or the port bound.
        return 2;
    }
    if (options->showHelp) {
        std::cout << ServerOptions::helpText();
        return 0;
    }

    raiseDescriptorLimit();
    HeapLimits::boundArenas();

    const auto location = StoreLocation::parse(options->databaseLocation, error);
    if (!location) {
        std::cerr << "plenora-server : " << error << "\n";
        return 2;
    }

    // The server keeps references to the clock, the store and the hasher, so they are declared
    // before it and destroyed after it.
    SystemServerClock clock;
    std::unique_ptr<Store> store;
    try {
        store = location->open(clock, options->databaseConnections);
    } catch (const std::exception& failure) {
        std::cerr << "plenora-server : impossible d'ouvrir la base " << location->display() << " : "
                  << failure.what() << "\n";
        return 1;
    }

    PasswordHasher hasher;
    ApiServer::Settings settings;
    // Widened before multiplying: 4096 MiB is 4294967296 bytes, more than a 32-bit int holds.
    settings.replyCacheBytes = static_cast<std::size_t>(options->replyCacheMebibytes) * 1024 * 1024;
    settings.tokenLifetime = std::chrono::days(options->tokenDays);
    settings.trustedProxies = options->trustedProxies;
    settings.workerThreads = options->databaseConnections;
    settings.maximumConnections = options->maximumConnections;
    ApiServer server(*store, clock, hasher, settings);
    const auto port = server.bind(options->host, options->port);
    if (!port) {
        std::cerr << "plenora-server : impossible d'écouter sur " << urlHost(options->host) << ":" << options->port
                  << "\n";
        return 1;
    }

    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    std::thread serving([&server] { server.listen(); });
    // Prints the port really bound, which differs from the option when that is 0; endl flushes it
    // at once, even into a pipe.
    std::cout << "plenora-server listening on http://" << urlHost(options->host) << ":" << *port << std::endl;

    // The signal handler only raises a flag; stopping the server is not safe inside it. What
    // big replies freed goes back to the system now and then, not kept for the next burst.
    constexpr auto trimInterval = std::chrono::seconds(1);
    auto lastTrim = std::chrono::steady_clock::now();
    while (!stopRequested) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (std::chrono::steady_clock::now() - lastTrim >= trimInterval) {
            HeapLimits::returnFreedPages();
            lastTrim = std::chrono::steady_clock::now();
        }
    }
    // stop() only posts the request, so the join is what waits for listen() to return before the
    // server is destroyed.
    server.stop();
    serving.join();
    return 0;
}
