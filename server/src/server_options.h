#pragma once

#include <optional>
#include <string>
#include <vector>

namespace plenora::server {

// The command line of plenora-server.
struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;
    // A SQLite file path, a PostgreSQL URI or a libpq key/value string (StoreLocation).
    std::string databaseLocation;
    // Memory for replies served again while the data is unchanged; 0 turns that off.
    int replyCacheMebibytes = 64;
    // Days a token stays valid after sign-in; 0: until the user logs out.
    int tokenDays = 0;
    // Connections held open to the database, each serving one request at a time.
    int databaseConnections = 8;
    // Client connections open at once (ApiServer::Settings).
    int maximumConnections = 10000;
    // Load balancers trusted to name the client in X-Forwarded-For (ApiServer::Settings).
    std::vector<std::string> trustedProxies;
    bool showHelp = false;

    // The environment variable read when --db is not given, so that a password in the
    // URI need not appear in the list of processes.
    static constexpr const char* databaseVariable = "PLENORA_DB_URL";
    // No more requests than this are answered at once, so more connections would stay idle.
    static constexpr int maximumDatabaseConnections = 64;

    // Without --db, fills databaseLocation from databaseUrl (the variable's value, when
    // set), else with defaultDatabasePath(). On a bad command line gives nothing and a
    // French explanation in error.
    static std::optional<ServerOptions> parse(const std::vector<std::string>& arguments, std::string& error,
                                              const std::string& databaseUrl = {});
    static std::string helpText();
    // The per-user data folder of the platform, e.g. ~/.local/share/plenora-server/ on
    // Linux, %LOCALAPPDATA%\plenora-server\ on Windows, ~/Library/Application Support/
    // plenora-server/ on macOS; the working folder when none is known.
    static std::string defaultDatabasePath();
    // "HOST:PORT", with IPv6 hosts in brackets: "[::1]:8080".
    static std::optional<std::pair<std::string, int>> parseListenAddress(const std::string& text);
};

} // namespace plenora::server
