/*
 * Keeps the first error of opening or writing a QSaveFile in m_failure, where commit() picks it up
 * and returns it as its Result.
 */
#include "services/pending_file.h"

#include <QSaveFile>

PendingFile::PendingFile(const QString& path) : m_file(std::make_unique<QSaveFile>(path)), m_path(path)
{
    if (!m_file->open(QIODevice::WriteOnly))
        m_failure = m_file->errorString();
}

PendingFile::~PendingFile()
{
    // Without commit the temporary file is removed and `path` keeps what it held.
    if (m_file->isOpen())
        m_file->cancelWriting();
}

void PendingFile::write(std::string_view piece)
{
    if (m_failure)
        return;
    if (m_file->write(piece.data(), qint64(piece.size())) != qint64(piece.size()))
        m_failure = m_file->errorString();
}

Result<void> PendingFile::commit()
{
    // A recorded failure skips the commit, so `path` keeps its old content.
    if (!m_failure && !m_file->commit())
        m_failure = m_file->errorString();
    if (m_failure)
        return Error{QStringLiteral("impossible d'écrire le fichier « %1 » : %2").arg(m_path, *m_failure)};
    return {};
}
