#pragma once

#include <cstdint>
#include <type_traits>

// What completing and reopening an item do to the items around it, whatever the database
// engine: the engine's Cascade carries out each step. A completed item never holds
// unfinished work: completing an item completes everything beneath it, and reopening an
// item, or adding one, reopens every item above it that has a completion of its own (a
// project has none; progress_rules::projectCompleted says when it counts as completed).
//
// A Cascade has, for level types L (hierarchy_levels.h):
//   completeWithin(Beneath{}, Scope{}, id): completes the items of Beneath under item `id` of Scope;
//   reopenAbove(Above{}, Level{}, id):       reopens the item of Above that holds item `id` of Level;
//   reopen(Level{}, id):                     reopens item `id` of Level;
//   mark(Level{}, id, completed):            sets the completion of item `id` of Level, or only
//                                            leaves it alone when it already is in that state
//                                            and Level does not restamp (restampsCompletion).
// Each step is given ids only, so that a Cascade may carry them all out without waiting to
// learn what each changed; one that the user does not own leaves everything as it is.
namespace plenora::server::completion_rules {

namespace detail {

template <typename Scope, typename Beneath, typename Cascade>
void completeFrom(Cascade& cascade, std::int64_t id)
{
    if constexpr (!std::is_void_v<Beneath>) {
        cascade.completeWithin(Beneath{}, Scope{}, id);
        completeFrom<Scope, typename Beneath::Child>(cascade, id);
    }
}

template <typename Level, typename Above, typename Cascade>
void reopenFrom(Cascade& cascade, std::int64_t id)
{
    if constexpr (!std::is_void_v<Above>) {
        if constexpr (Above::hasCompletion)
            cascade.reopenAbove(Above{}, Level{}, id);
        reopenFrom<Level, typename Above::Parent>(cascade, id);
    }
}

} // namespace detail

// As an item of Level is added under the item `parentId` of Level::Parent: what will hold
// it is no longer done.
template <typename Level, typename Cascade>
void itemAdded(Cascade& cascade, std::int64_t parentId)
{
    using Parent = typename Level::Parent;
    if constexpr (Parent::hasCompletion)
        cascade.reopen(Parent{}, parentId);
    detail::reopenFrom<Parent, typename Parent::Parent>(cascade, parentId);
}

// Completes or reopens the item `id` of Level. A reopening marks the item before the items
// above it: its steps then reach the hierarchy from the item up, in the order in which the
// item's own change reaches the counters above it, so that one user's task writes running
// side by side never wait for each other in a circle (PgConnectionPool::writeUserTask).
template <typename Level, typename Cascade>
void setCompleted(Cascade& cascade, std::int64_t id, bool completed)
{
    if (completed) {
        detail::completeFrom<Level, typename Level::Child>(cascade, id);
        cascade.mark(Level{}, id, completed);
    } else {
        cascade.mark(Level{}, id, completed);
        detail::reopenFrom<Level, typename Level::Parent>(cascade, id);
    }
}

} // namespace plenora::server::completion_rules
