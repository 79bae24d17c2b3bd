#pragma once

#include "project_list_visitor.h"
#include "store_records.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace plenora::server {

// The projects of each user, the top of the hierarchy.
class ProjectStore {
public:
    virtual ~ProjectStore() = default;

    // Newest first, each followed by its actions, as they are read: a long list is never
    // held whole.
    virtual void list(std::int64_t userId, ProjectListVisitor& visitor) = 0;
    // The same list as records, newest first, each with its actions.
    std::vector<ProjectRecord> list(std::int64_t userId);
    // A project with its actions and their sub-actions.
    virtual std::optional<ProjectRecord> item(std::int64_t userId, std::int64_t projectId) = 0;
    // fields.name is set.
    virtual ProjectRecord create(std::int64_t userId, const ProjectFields& fields) = 0;
    virtual std::optional<ProjectRecord> update(std::int64_t userId, std::int64_t projectId,
                                                const ProjectFields& fields) = 0;
    virtual bool remove(std::int64_t userId, std::int64_t projectId) = 0;
};

} // namespace plenora::server
