/*
 * Takes just `projectId` and `sectionId` from the row, leaving any other column unread.
 */
#include "data/models/task_placement.h"

#include "data/database/row_reader.h"

TaskPlacement TaskPlacement::fromRow(RowReader& row)
{
    TaskPlacement placement;
    placement.projectId = row.integer("projectId");
    placement.sectionId = row.integer("sectionId");
    return placement;
}
