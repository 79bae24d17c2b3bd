/*
 * Turns the arguments and the server address from the environment into either the options of a
 * normal run or a text with an exit code. parse() stops at the first thing that settles the
 * outcome: parse error, help, version, stray argument, then bad server address; the options are
 * filled only when none applies. Nothing is printed before report() is called, so the caller
 * chooses the moment.
 */
#include "app/command_line.h"

#include "services/server_url.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <algorithm>

#include <cstdio>

CommandLine CommandLine::parse(const QStringList& arguments, const QString& serverFromEnvironment)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Plenora, client de gestion de projets.\n"
                       "L'adresse du serveur peut aussi venir de la variable PLENORA_SERVER_URL."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption serverOption(QStringLiteral("server"),
                                          QStringLiteral("Adresse du serveur (par défaut http://127.0.0.1:8080)."),
                                          QStringLiteral("URL"));
    const QCommandLineOption dataDirOption(QStringLiteral("data-dir"),
                                           QStringLiteral("Dossier de la base de données locale."),
                                           QStringLiteral("DOSSIER"));
    const QCommandLineOption configDirOption(QStringLiteral("config-dir"),
                                             QStringLiteral("Dossier des préférences de l'utilisateur."),
                                             QStringLiteral("DOSSIER"));
    // Without a value name these two are plain flags; the parser accepts them although helpText()
    // leaves them out.
    QCommandLineOption exitAfterFirstFrameOption(QStringLiteral("exit-after-first-frame"));
    exitAfterFirstFrameOption.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption reportStartUpOption(QStringLiteral("report-start-up"));
    reportStartUpOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({serverOption, dataDirOption, configDirOption, exitAfterFirstFrameOption, reportStartUpOption});

    CommandLine result;
    // parse() returns false on an error, where process() would end the program itself. This check
    // comes first, so --help beside an unknown option still gives Fail.
    if (!parser.parse(arguments)) {
        result.m_outcome = Outcome::Fail;
        result.m_text = parser.errorText();
        return result;
    }
    // addHelpOption() defines --help-all as well but returns only the --help option, hence the
    // lookup by name. Both give the same text.
    if (parser.isSet(helpOption) || parser.isSet(QStringLiteral("help-all"))) {
        result.m_outcome = Outcome::ShowHelp;
        // Qt writes this placeholder when no application object exists to name the program; the
        // first argument supplies the file name instead.
        result.m_text = parser.helpText().replace(QStringLiteral("<executable_name>"),
                                                  QFileInfo(arguments.value(0)).fileName());
        return result;
    }
    if (parser.isSet(versionOption)) {
        result.m_outcome = Outcome::ShowVersion;
        result.m_text = QStringLiteral("Plenora %1\n").arg(QStringLiteral(PLENORA_VERSION));
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.m_outcome = Outcome::Fail;
        result.m_text = QStringLiteral("Argument inattendu : %1").arg(parser.positionalArguments().constFirst());
        return result;
    }

    // An option that is set wins even with an empty value: the environment is then ignored and
    // serverUrl stays unset. A malformed address from the environment ends in Fail just like one
    // from --server.
    const QString server = parser.isSet(serverOption) ? parser.value(serverOption) : serverFromEnvironment;
    if (!server.isEmpty()) {
        const std::optional<QUrl> url = parseServerUrl(server);
        if (!url) {
            result.m_outcome = Outcome::Fail;
            result.m_text = QStringLiteral("Adresse de serveur invalide : %1 (attendu : http://hôte:port ou https://…)")
                                .arg(server);
            return result;
        }
        result.m_options.serverUrl = url;
    }
    // value() is empty for an option not given, which makePlatformAdapters() takes as the
    // platform's own folder.
    result.m_options.dataDir = parser.value(dataDirOption);
    result.m_options.configDir = parser.value(configDirOption);
    // Quitting wins when both flags are given.
    if (parser.isSet(exitAfterFirstFrameOption))
        result.m_options.startupReport = StartupReport::QuitAfterFirstFrame;
    else if (parser.isSet(reportStartUpOption))
        result.m_options.startupReport = StartupReport::Moments;
    return result;
}

bool CommandLine::asksForInformation(const QStringList& arguments)
{
    static const QStringList informationOptions{QStringLiteral("-h"), QStringLiteral("--help"),
                                                QStringLiteral("-?"), QStringLiteral("--help-all"),
                                                QStringLiteral("-v"), QStringLiteral("--version")};
    // Skips the program name without leaving an empty list: with 0 arguments the offset is 0 and
    // nothing is searched, with 3 the search starts at index 1.
    return std::any_of(arguments.cbegin() + std::min<qsizetype>(1, arguments.size()), arguments.cend(),
                       [](const QString& argument) { return informationOptions.contains(argument); });
}

QStringList CommandLine::arguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

int CommandLine::report() const
{
    switch (m_outcome) {
    case Outcome::Run:
        return 0;
    case Outcome::ShowHelp:
    case Outcome::ShowVersion:
        std::fputs(m_text.toLocal8Bit().constData(), stdout);
        return 0;
    case Outcome::Fail:
        // Error texts carry no line end of their own, unlike the help and version texts, so it is
        // added here.
        std::fputs((m_text + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
        return 2;
    }
    return 0;
}
