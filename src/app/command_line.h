#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// For start-up measurements (hidden options): nothing; "first frame" and quit
// (--exit-after-first-frame); or every moment of start-up, the program running on
// (--report-start-up).
enum class StartupReport { None, QuitAfterFirstFrame, Moments };

// What one run of the program was asked for on its command line and in its environment.
struct StartupOptions {
    // Address of the REST server given with --server or PLENORA_SERVER_URL, without the
    // "/api" prefix; it wins over the address stored in the preferences.
    std::optional<QUrl> serverUrl;
    // Folder of the local database; empty for the platform's per-user data folder.
    QString dataDir;
    // Folder of the preference store (and of the credential fallback); empty for the
    // platform's per-user configuration folder.
    QString configDir;
    // For start-up measurements: the moments written on standard output.
    StartupReport startupReport = StartupReport::None;
};

// Reads the command line: --server URL (which wins over PLENORA_SERVER_URL), --data-dir,
// --config-dir, --help and --version.
class CommandLine {
public:
    enum class Outcome { Run, ShowHelp, ShowVersion, Fail };

    // `arguments` starts with the program name; `serverFromEnvironment` is the value of
    // PLENORA_SERVER_URL (empty when unset).
    static CommandLine parse(const QStringList& arguments, const QString& serverFromEnvironment);
    // The arguments of main(), before any application object exists.
    static QStringList arguments(int argc, char* argv[]);
    // Whether the arguments ask for the help or the version, which need no window system.
    static bool asksForInformation(const QStringList& arguments);

    Outcome outcome() const { return m_outcome; }
    // The help or version text, or the error, for the outcomes other than Run.
    const QString& text() const { return m_text; }
    const StartupOptions& options() const { return m_options; }

    // Prints the text (help and version on standard output, errors on standard error) and
    // gives the exit code of the program.
    int report() const;

private:
    Outcome m_outcome = Outcome::Run;
    QString m_text;
    StartupOptions m_options;
};
