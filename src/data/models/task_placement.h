#pragma once

#include <QtGlobal>

class RowReader;

// Where a task lies: its project and its section. All the task statistics need, read without
// the task's texts so that counting a large store stays fast.
struct TaskPlacement {
    qint64 projectId = 0;
    qint64 sectionId = 0;

    static TaskPlacement fromRow(RowReader& row);
};
