#pragma once

#include "app/command_line.h"
#include "app/platform_adapters.h"

// The adapters of the real platform for one run: preferences and the credential fallback in
// the configuration folder, the token in the platform's credential store, the local database
// in the data folder, the system clock, documents folder, file chooser and clipboard.
// A part that cannot be set up is reported on standard error and start-up goes on.
PlatformAdapters makePlatformAdapters(const StartupOptions& options);
