#include "support/local_store_context.h"

#include "data/database/schema.h"
#include "platform/memory_preference_store.h"

LocalStoreContext::LocalStoreContext()
{
    PlatformAdapters adapters;
    adapters.preferences = std::make_shared<MemoryPreferenceStore>();
    adapters.clock = std::make_shared<ManualClock>();
    adapters.dataDir = dir.filePath(QStringLiteral("data"));
    context = std::make_unique<AppContext>(std::move(adapters));
}

QString LocalStoreContext::databasePath() const
{
    return dir.filePath(QStringLiteral("data/") + QString::fromLatin1(Schema::kFileName));
}
