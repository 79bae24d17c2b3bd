#include "project_store.h"

namespace plenora::server {

namespace {

// Keeps copies of the records that a reading hands over.
class CollectingVisitor : public ProjectListVisitor {
public:
    void project(const ProjectRecord& project) override { projects.push_back(project); }
    void action(const ActionRecord& action) override { projects.back().actions.push_back(action); }

    std::vector<ProjectRecord> projects;
};

} // namespace

std::vector<ProjectRecord> ProjectStore::list(std::int64_t userId)
{
    CollectingVisitor visitor;
    list(userId, visitor);
    return std::move(visitor.projects);
}

} // namespace plenora::server
