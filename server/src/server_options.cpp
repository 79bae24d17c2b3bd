/*
 * Turns the command line into a ServerOptions value and supplies the default database location and
 * the help text. parse() walks the arguments once and, at the first one it cannot accept, puts a
 * French message in `error` and returns nothing, so the caller never gets half-read options. The
 * database location is settled after the walk, from the --db option, the given URL or a per-user
 * path that depends on the platform.
 */
#include "server_options.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

namespace plenora::server {

namespace {

constexpr const char* databaseFileName = "plenora-server.db";

std::filesystem::path dataFolder()
{
    // A variable that is set but empty counts as unset, so both cases give an empty path and the
    // same fallback.
    const auto fromEnvironment = [](const char* name) -> std::filesystem::path {
        const char* value = std::getenv(name);
        return value && *value ? std::filesystem::path(value) : std::filesystem::path();
    };
#if defined(_WIN32)
    return fromEnvironment("LOCALAPPDATA");
#elif defined(__APPLE__)
    const auto home = fromEnvironment("HOME");
    // An empty home is returned as it is. Appending to it would give the relative path
    // Library/Application Support, and defaultDatabasePath() could no longer tell that no folder
    // was found.
    return home.empty() ? home : home / "Library" / "Application Support";
#else
    // XDG_DATA_HOME goes before HOME. With only HOME=/home/user set, the result is
    // /home/user/.local/share.
    const auto xdg = fromEnvironment("XDG_DATA_HOME");
    if (!xdg.empty())
        return xdg;
    const auto home = fromEnvironment("HOME");
    return home.empty() ? home : home / ".local" / "share";
#endif
}

} // namespace

std::optional<std::pair<std::string, int>> ServerOptions::parseListenAddress(const std::string& text)
{
    std::string host;
    std::string portText;
    // Brackets set an IPv6 host apart from the port: in "[::1]:8080" the search finds "]:" at
    // index 4, so the host is the three characters "::1" and the port text starts at index 6.
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find("]:");
        if (close == std::string::npos)
            return std::nullopt;
        host = text.substr(1, close - 1);
        portText = text.substr(close + 2);
    } else {
        const auto colon = text.rfind(':');
        // Without brackets exactly one colon is allowed. "::1:8080" is refused, since it would not
        // be clear where the host ends.
        if (colon == std::string::npos || text.find(':') != colon)
            return std::nullopt;
        host = text.substr(0, colon);
        portText = text.substr(colon + 1);
    }
    int port = -1;
    // from_chars takes neither spaces nor a plus sign and reports overflow. Comparing `end` with
    // the end of the text refuses leftovers such as "80a". Port 0 is valid and asks for a free
    // port; the host is only required not to be empty, not resolved.
    const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (host.empty() || portText.empty() || error != std::errc() || end != portText.data() + portText.size()
        || port < 0 || port > 65535)
        return std::nullopt;
    return std::make_pair(host, port);
}

std::optional<ServerOptions> ServerOptions::parse(const std::vector<std::string>& arguments, std::string& error,
                                                  const std::string& databaseUrl)
{
    ServerOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Options that take a value read the next argument through ++i, so the loop does not see
        // it again as an option. A single-valued option given twice keeps its last value.
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--help" || argument == "-h") {
            // The walk goes on after --help, so a wrong argument later in the line still ends in
            // an error.
            options.showHelp = true;
        } else if (argument == "--listen") {
            const auto address = hasValue ? parseListenAddress(arguments[++i]) : std::nullopt;
            if (!address) {
                error = "--listen attend une adresse HÔTE:PORT, par exemple 127.0.0.1:8080.";
                return std::nullopt;
            }
            options.host = address->first;
            options.port = address->second;
        } else if (argument == "--db") {
            // An empty location is refused here because the code after the loop reads an empty
            // databaseLocation as "not given" and would quietly choose another database.
            if (!hasValue || arguments[i + 1].empty()) {
                error = "--db attend le chemin du fichier de base de données, une adresse postgresql:// ou "
                        "une chaîne « host=… dbname=… ».";
                return std::nullopt;
            }
            options.databaseLocation = arguments[++i];
        } else if (argument == "--reply-cache") {
            int mebibytes = -1;
            const std::string value = hasValue ? arguments[++i] : std::string();
            // A missing value becomes an empty text and fails like a malformed one, with the same
            // message. "64" is accepted, "64M" is not, since parsing stops before the M. The other
            // numeric options below follow the same steps with their own bounds.
            const auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), mebibytes);
            if (value.empty() || failure != std::errc() || end != value.data() + value.size() || mebibytes < 0
                || mebibytes > 65536) {
                error = "--reply-cache attend un nombre de Mio entre 0 et 65536.";
                return std::nullopt;
            }
            options.replyCacheMebibytes = mebibytes;
        } else if (argument == "--db-connections") {
            int connections = 0;
            const std::string value = hasValue ? arguments[++i] : std::string();
            const auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), connections);
            // The lower bound is 1, unlike the cache size, where 0 is a valid choice that turns
            // the cache off. The upper bound and the message share one constant and so stay in
            // step.
            if (value.empty() || failure != std::errc() || end != value.data() + value.size() || connections < 1
                || connections > maximumDatabaseConnections) {
                error = "--db-connections attend un nombre de connexions entre 1 et "
                    + std::to_string(maximumDatabaseConnections) + ".";
                return std::nullopt;
            }
            options.databaseConnections = connections;
        } else if (argument == "--max-connections") {
            int connections = 0;
            const std::string value = hasValue ? arguments[++i] : std::string();
            const auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), connections);
            if (value.empty() || failure != std::errc() || end != value.data() + value.size() || connections < 1
                || connections > 1000000) {
                error = "--max-connections attend un nombre de connexions entre 1 et 1000000.";
                return std::nullopt;
            }
            options.maximumConnections = connections;
        } else if (argument == "--trusted-proxy") {
            if (!hasValue || arguments[i + 1].empty()) {
                error = "--trusted-proxy attend l'adresse IP d'un répartiteur de charge, par exemple 127.0.0.1.";
                return std::nullopt;
            }
            // The one option that adds up when repeated: each address joins the list, as text that
            // is not parsed here.
            options.trustedProxies.push_back(arguments[++i]);
        } else if (argument == "--token-days") {
            int days = -1;
            const std::string value = hasValue ? arguments[++i] : std::string();
            const auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), days);
            // 0 is allowed and means that tokens do not expire; a negative number is refused.
            if (value.empty() || failure != std::errc() || end != value.data() + value.size() || days < 0
                || days > 36500) {
                error = "--token-days attend un nombre de jours entre 0 et 36500.";
                return std::nullopt;
            }
            options.tokenDays = days;
        } else {
            error = "Option inconnue : " + argument;
            return std::nullopt;
        }
    }
    // Decided after the loop, so the position of --db does not matter. An explicit --db wins over
    // databaseUrl, which wins over the default path.
    if (options.databaseLocation.empty())
        options.databaseLocation = databaseUrl.empty() ? defaultDatabasePath() : databaseUrl;
    return options;
}

std::string ServerOptions::defaultDatabasePath()
{
    const auto folder = dataFolder();
    // Without a per-user folder the bare file name is returned, which is relative to the working
    // directory. Nothing is created on disk here.
    if (folder.empty())
        return databaseFileName;
    return (folder / "plenora-server" / databaseFileName).string();
}

std::string ServerOptions::helpText()
{
    // Only the default path is computed, so it shows the real location for the current
    // environment. The other defaults and limits, such as 8 and 64 for --db-connections, are
    // written out by hand and must be changed together with the values they describe.
    return "Utilisation : plenora-server [--listen HÔTE:PORT] [--db CHEMIN|URI] [--db-connections N]\n"
           "                      [--max-connections N] [--reply-cache MIO] [--token-days JOURS]\n"
           "                      [--trusted-proxy ADRESSE]...\n"
           "\n"
           "Service REST de Plenora : comptes, projets, actions, sous-actions, tâches,\n"
           "tableau de bord et calendrier, sous /api.\n"
           "\n"
           "  --listen HÔTE:PORT  adresse d'écoute (défaut : 127.0.0.1:8080) ;\n"
           "                      le port 0 choisit un port libre\n"
           "  --db CHEMIN         fichier SQLite, créé au premier démarrage\n"
           "                      (défaut : PLENORA_DB_URL s'il est défini, sinon\n"
           "                      " + defaultDatabasePath() + ")\n"
           "  --db URI            base PostgreSQL partagée par plusieurs serveurs :\n"
           "                      postgresql://UTILISATEUR:MOT_DE_PASSE@HÔTE:PORT/BASE\n"
           "                      ou « host=HÔTE dbname=BASE user=… password=… »\n"
           "                      (mieux dans PLENORA_DB_URL : le mot de passe n'apparaît\n"
           "                      alors pas dans la liste des processus ; il est masqué\n"
           "                      dans tout message du serveur)\n"
           "  --db-connections N  connexions ouvertes vers la base (défaut : 8, au plus 64)\n"
           "  --max-connections N connexions de clients ouvertes à la fois (défaut : 10000) ;\n"
           "                      au-delà, le serveur répond 503 et ferme la connexion\n"
           "  --reply-cache MIO   mémoire des réponses lourdes (projets, tableau de bord)\n"
           "                      resservies tant que les données n'ont pas changé\n"
           "                      (défaut : 64 ; 0 la désactive)\n"
           "  --token-days JOURS  durée de validité d'un jeton de connexion\n"
           "                      (défaut : 0, valable jusqu'à la déconnexion)\n"
           "  --trusted-proxy ADRESSE\n"
           "                      répartiteur de charge dont l'en-tête X-Forwarded-For\n"
           "                      désigne le client pour les limites de connexion et\n"
           "                      d'inscription (répétable ; ignoré venant d'ailleurs)\n"
           "  --help              affiche cette aide\n"
           "\n"
           "Une fois prêt, le serveur écrit « plenora-server listening on http://HÔTE:PORT ».\n"
           "GET /api/health répond 200 tant que la base répond (pour un répartiteur de charge).\n"
           "GET /api/events diffuse les changements des données du compte (text/event-stream).\n"
           "SIGINT ou SIGTERM l'arrêtent proprement : les requêtes en cours ont 10 s pour finir.\n";
}

} // namespace plenora::server
