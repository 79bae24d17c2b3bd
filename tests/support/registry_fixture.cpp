/*
 * Fills the adapters from the fixture's in-memory stores and scratch folder, and derives the
 * database path from the data folder the context holds.
 */
#include "support/registry_fixture.h"

#include "data/database/schema.h"
#include "platform/fixed_documents_directory.h"

#include <QDir>

QString RegistryFixture::databasePath() const
{
    return context.adapters().dataDir + QLatin1Char('/') + QString::fromLatin1(Schema::kFileName);
}

PlatformAdapters RegistryFixture::adapters(const Setup& setup)
{
    // This runs while `context` is being initialised, so the stores and `scratch` must stay
    // declared before it. The documents folder is created here, whereas the data folder is only
    // named.
    PlatformAdapters adapters;
    adapters.preferences = preferences;
    adapters.credentials = credentials;
    adapters.clock = clock;
    // Nothing listens on the discard port: a request nobody expected fails at once.
    adapters.serverBaseUrl =
        setup.serverBaseUrl.isEmpty() ? QUrl(QStringLiteral("http://127.0.0.1:9")) : setup.serverBaseUrl;
    adapters.dataDir = setup.dataFolder.isEmpty() ? scratch.filePath(QStringLiteral("data")) : setup.dataFolder;
    const QString documents = scratch.filePath(QStringLiteral("documents"));
    QDir().mkpath(documents);
    adapters.documents = std::make_shared<FixedDocumentsDirectory>(documents);
    adapters.fileChooser = fileChooser;
    adapters.clipboard = clipboard;
    return adapters;
}
