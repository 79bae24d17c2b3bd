#pragma once

#include "core/async_provider.h"
#include "data/models/project.h"
#include "data/database/database_provider.h"

#include <QList>

#include <memory>

// The local projects, newest first; recomputed when the database provider is invalidated.
using ProjectsProvider = AsyncProvider<QList<Project>>;

// `owner` (which also owns both providers) guards the completions.
std::unique_ptr<ProjectsProvider> makeProjectsProvider(DatabaseProvider& database, QObject* owner);
