#pragma once

#include "services/backup_contents.h"

#include <QString>

#include <nlohmann/json.hpp>

// The backup object assembled from the records' own JSON forms, member by member: what the
// export, which writes its text straight from the rows, must agree with.
nlohmann::ordered_json recordsBackupDocument(const BackupContents& contents, const QString& exportDate);
