/*
 * Builds the set of platform objects for one run from the start-up options. Each folder is
 * resolved and created before its path is used, the configuration folder first because the
 * preference and credential stores both take a file path in it. The default folders contain the
 * application name, so AppStartup::configureApplication() has to run earlier.
 */
#include "app/platform_setup.h"

#include "platform/file_preference_store.h"
#include "platform/keychain_credential_store.h"
#include "platform/qml_file_chooser.h"
#include "platform/standard_documents_directory.h"
#include "platform/system_clipboard.h"
#include "platform/system_network_reachability.h"

#include <QDir>
#include <QStandardPaths>

#include <cstdio>

namespace {

void report(const QString& message)
{
    std::fputs(QStringLiteral("Plenora : %1\n").arg(message).toLocal8Bit().constData(), stderr);
}

// `chosen`, or the platform's per-user folder of that kind; created when missing.
QString folder(const QString& chosen, QStandardPaths::StandardLocation location, const QString& what)
{
    // A relative choice is fixed against the current directory at this moment: "data" given in
    // /srv becomes /srv/data.
    const QString path = chosen.isEmpty() ? QStandardPaths::writableLocation(location) : QDir(chosen).absolutePath();
    // writableLocation() may give an empty path, so that is tested before mkpath(), which also
    // succeeds when the folder already exists. The path is returned even after a failure.
    if (path.isEmpty() || !QDir().mkpath(path))
        report(QStringLiteral("impossible de créer le dossier %1 (%2).").arg(what, path));
    return path;
}

} // namespace

PlatformAdapters makePlatformAdapters(const StartupOptions& options)
{
    const QString configDir = folder(options.configDir, QStandardPaths::AppConfigLocation,
                                     QStringLiteral("des préférences"));
    PlatformAdapters adapters;

    // Kept under its concrete type until the file status has been checked, then moved into the
    // adapters. An unreadable file only causes a message; the same store is still used.
    auto preferences = std::make_shared<FilePreferenceStore>(configDir + QStringLiteral("/preferences.json"));
    if (preferences->fileStatus() == JsonObjectFile::Status::Unreadable)
        report(QStringLiteral("le fichier des préférences %1 est illisible ; les réglages ne seront pas "
                              "enregistrés pendant cette session.")
                   .arg(preferences->filePath()));
    adapters.preferences = std::move(preferences);
    adapters.credentials = std::make_shared<KeychainCredentialStore>(configDir + QStringLiteral("/credentials.json"));
    adapters.clock = std::make_shared<SystemClock>();
    adapters.serverBaseUrl = options.serverUrl;
    adapters.dataDir = folder(options.dataDir, QStandardPaths::AppDataLocation,
                              QStringLiteral("des données locales"));
    adapters.documents = std::make_shared<StandardDocumentsDirectory>();
    adapters.fileChooser = std::make_shared<QmlFileChooser>();
    adapters.clipboard = std::make_shared<SystemClipboard>();
    adapters.network = std::make_shared<SystemNetworkReachability>();
    return adapters;
}
