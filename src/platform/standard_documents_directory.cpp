/*
 * Asks Qt for the documents folder and creates missing directories; an unnamed or uncreatable
 * folder gives std::nullopt.
 */
#include "platform/standard_documents_directory.h"

#include <QDir>
#include <QStandardPaths>

std::optional<QString> StandardDocumentsDirectory::path() const
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return std::nullopt;
    return folder;
}
