#pragma once

#include "app/app_context.h"
#include "platform/clock.h"
#include "platform/scripted_file_chooser.h"
#include "services/data_service.h"
#include "support/await_result.h"

#include <QStringList>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <memory>

// A registry whose local store and documents folder live in a fresh temporary folder (or in
// the given one), with a scripted file chooser and a manual clock, and the backup service
// taken from it.
struct BackupStoreFixture {
    explicit BackupStoreFixture(const QString& folder = {});

    QString databasePath() const;
    QString documentsPath() const;

    // Opens the store (its tables are created on the first open) and adds the rows.
    Result<void> open(const QStringList& rows = {});

    // Every row of every table of the store file, each table in key order, and (unless left
    // out) SQLite's key counters: two equal snapshots mean an unchanged store.
    enum class KeyCounters { Included, LeftOut };
    QStringList snapshot(KeyCounters counters = KeyCounters::Included) const;

    Result<QString> exportToFile(int timeoutMs = 10000);
    Result<nlohmann::ordered_json> exportAllData();
    // Imports the file at `path` as if the user chose it.
    Result<void> importFile(const QString& path, int timeoutMs = 10000);
    Result<void> importData(nlohmann::ordered_json data);
    Result<DataService::Statistics> statistics();

    std::unique_ptr<QTemporaryDir> ownFolder;
    QString folder;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<ScriptedFileChooser> chooser = std::make_shared<ScriptedFileChooser>();
    std::unique_ptr<AppContext> context;
    DataService* service = nullptr;
};
