#pragma once

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/credential_store.h"
#include "platform/documents_directory.h"
#include "platform/file_chooser.h"
#include "platform/network_reachability.h"
#include "platform/preference_store.h"

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

// Everything the registry needs from the outside world. main() fills it with the real
// adapters; a test fills it with fakes in a line.
struct PlatformAdapters {
    std::shared_ptr<PreferenceStore> preferences;
    std::shared_ptr<CredentialStore> credentials;
    std::shared_ptr<Clock> clock;
    // The server address given at start (command line, environment); it wins over the one
    // stored in the preferences, which wins over the default.
    std::optional<QUrl> serverBaseUrl;
    // Folder of the local SQLite store.
    QString dataDir;

    // Files and clipboard of the desktop: StandardDocumentsDirectory, QmlFileChooser and
    // SystemClipboard in the application; FixedDocumentsDirectory, ScriptedFileChooser and
    // MemoryClipboard in tests.
    std::shared_ptr<DocumentsDirectory> documents;
    std::shared_ptr<FileChooser> fileChooser;
    std::shared_ptr<Clipboard> clipboard;
    // The system's network reachability (SystemNetworkReachability in the application): the
    // probes for a server out of reach go at once when it reports the network there. None
    // in tests unless one hands in its own.
    std::shared_ptr<NetworkReachability> network;
};
