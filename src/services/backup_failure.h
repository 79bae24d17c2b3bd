#pragma once

#include "core/result.h"

#include <QString>

// How the backup service words its failures. The text of an error is "Exception: " and its
// message; an operation that fails passes on a new error whose message is its own prefix and
// the text of the cause, so nested operations give nested texts:
// "Exception: Erreur lors de la lecture du fichier: Exception: Aucun fichier sélectionné".
namespace BackupFailure {

inline constexpr char kExportPrefix[] = "Erreur lors de l'export des données: ";
inline constexpr char kSavePrefix[] = "Erreur lors de la sauvegarde du fichier: ";
inline constexpr char kReadPrefix[] = "Erreur lors de la lecture du fichier: ";
inline constexpr char kImportPrefix[] = "Erreur lors de l'import des données: ";

// An error of the service's own with this message.
Error raised(const QString& message);
// The failure of an operation with `prefix`, caused by an error whose full text is `cause`.
Error wrapped(const char* prefix, const QString& cause);

} // namespace BackupFailure
