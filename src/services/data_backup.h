#pragma once

#include "core/result.h"

#include <QMap>
#include <QString>

#include <functional>

class QObject;

// What the backup page asks of the backup service; DataService is the one in the
// application, a test hands the page a fake. Every completion runs later on the calling
// thread, never inside the call, and is dropped when `context` is gone by then.
class DataBackup {
public:
    template <typename T>
    using Completion = std::function<void(Result<T>)>;
    // Row counts under "projects", "sections", "tasks" and "subtasks".
    using Statistics = QMap<QString, qint64>;

    virtual ~DataBackup() = default;

    // Writes the whole store to a new backup file; completes with the file's full path.
    virtual void exportToFile(QObject* context, Completion<QString> done) = 0;
    // Asks for a backup file and replaces the store by its contents.
    virtual void importFromFile(QObject* context, Completion<void> done) = 0;
    virtual void getDataStatistics(QObject* context, Completion<Statistics> done) = 0;
};
