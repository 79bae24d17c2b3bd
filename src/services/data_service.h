#pragma once

#include "core/result.h"
#include "data/database/database_connection.h"
#include "data/database/database_provider.h"
#include "services/data_backup.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>

class Clock;
class DocumentsDirectory;
class FileChooser;

// Writes the whole local store to one JSON backup file and restores the store from such a
// file. The reading, converting, encoding, parsing and writing run on the database thread,
// so the window keeps drawing; every completion runs later on the calling thread, never
// inside the call, and is dropped when `context` is destroyed by then.
//
// Failures carry texts in the service's nested form (see BackupFailure), for example
// "Exception: Erreur lors de la lecture du fichier: Exception: Aucun fichier sélectionné".
// An import is one transaction: whatever stops it, every table keeps what it held.
class DataService : public QObject, public DataBackup {
    Q_OBJECT

public:

    struct Platform {
        std::shared_ptr<DocumentsDirectory> documents;
        std::shared_ptr<FileChooser> fileChooser;
        // Read on the database thread: the stamps of the backup, and the time that stands
        // in for a missing one on import.
        std::shared_ptr<const Clock> clock;
    };

    DataService(DatabaseProvider& database, Platform platform, QObject* parent = nullptr);

    // The top-level backup object of the store as it is now.
    void exportAllData(QObject* context, Completion<nlohmann::ordered_json> done);
    // Writes the backup to "plenora_backup_<ms>.json" in the documents folder, replacing a
    // file of that name; completes with the file's full path.
    void exportToFile(QObject* context, Completion<QString> done) override;
    // Asks for a ".json" file and imports it.
    void importFromFile(QObject* context, Completion<void> done) override;
    // Replaces the five record tables by the backup's rows and writes its settings row.
    void importData(nlohmann::ordered_json data, QObject* context, Completion<void> done);
    // A database error reaches the caller unchanged.
    void getDataStatistics(QObject* context, Completion<Statistics> done) override;

signals:
    // After every successful import, before its completion runs (also when the caller is
    // gone): the store's tables have been replaced.
    void dataImported();

private:
    using DatabaseCompletion = std::function<void(Result<std::shared_ptr<AppDatabase>>)>;

    // Waits for the database; a failure to open it is delivered later, like every outcome.
    void withDatabase(DatabaseCompletion next);
    // Runs an import job on the database thread; on success announces dataImported().
    void runImport(AppDatabase& database, DatabaseConnection::Job<void> job, QObject* context,
                   Completion<void> done);
    template <typename T>
    void completeLater(QObject* context, Completion<T> done, Result<T> result);

    DatabaseProvider& m_database;
    Platform m_platform;
};
