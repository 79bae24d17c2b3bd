#pragma once

#include <QString>

struct sqlite3;

// Turns an SQLite result code into a French sentence the user can act on, followed by
// SQLite's own wording in parentheses for the details.
QString describeSqliteError(int resultCode, const QString& sqliteMessage);

// The same for the last error of a connection.
QString describeSqliteError(sqlite3* db, int resultCode);
