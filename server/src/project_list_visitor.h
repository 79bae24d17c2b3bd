#pragma once

#include "store_records.h"

namespace plenora::server {

// What a reading of a user's project list hands each item to, in the list's order: each
// project (without its actions) followed by its actions. The records are only valid during
// the call: the reading fills the same ones again for the next rows.
class ProjectListVisitor {
public:
    virtual ~ProjectListVisitor() = default;

    virtual void project(const ProjectRecord& project) = 0;
    virtual void action(const ActionRecord& action) = 0;
};

} // namespace plenora::server
