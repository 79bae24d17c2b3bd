/*
 * Builds the French text for SQLite failures, a fixed sentence picked from the result code and
 * then SQLite's own message in parentheses; the overload taking a connection only fetches that
 * message and hands it to the other.
 */
#include "data/database/sqlite_error.h"

#include <sqlite3.h>

namespace {

QString reasonFor(int primaryCode)
{
    switch (primaryCode) {
    case SQLITE_NOTADB:
        return QStringLiteral("le fichier n'est pas une base de données valide");
    case SQLITE_CORRUPT:
        return QStringLiteral("le fichier de la base de données est endommagé");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("la base de données est verrouillée par un autre programme");
    case SQLITE_CANTOPEN:
        return QStringLiteral("le fichier de la base de données ne peut pas être ouvert");
    case SQLITE_READONLY:
        return QStringLiteral("la base de données est en lecture seule");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("l'accès à la base de données est refusé");
    case SQLITE_FULL:
        return QStringLiteral("le disque est plein");
    case SQLITE_IOERR:
        return QStringLiteral("erreur de lecture ou d'écriture sur le disque");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("une contrainte de la base de données n'est pas respectée");
    case SQLITE_NOMEM:
        return QStringLiteral("mémoire insuffisante");
    case SQLITE_MISUSE:
        return QStringLiteral("la base de données n'est pas ouverte");
    default:
        return QStringLiteral("la requête a échoué");
    }
}

} // namespace

QString describeSqliteError(int resultCode, const QString& sqliteMessage)
{
    // The low byte is the primary code, so extended codes find their case too: 2067 (a UNIQUE
    // violation) & 0xff is 19, SQLITE_CONSTRAINT.
    const QString reason = reasonFor(resultCode & 0xff);
    if (sqliteMessage.isEmpty())
        return reason;
    return QStringLiteral("%1 (%2)").arg(reason, sqliteMessage);
}

QString describeSqliteError(sqlite3* db, int resultCode)
{
    // Without a connection, the generic text for the code is used. sqlite3_errmsg() describes the
    // latest call on `db`, so this must run before the connection is used again or closed.
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode);
    return describeSqliteError(resultCode, QString::fromUtf8(message));
}
