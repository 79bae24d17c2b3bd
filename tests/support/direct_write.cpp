/*
 * Sends a hierarchy change through ProjectApiService with a new random key per call, either with a
 * callback or waiting for the reply.
 */
#include "support/direct_write.h"

#include <QTest>
#include <QUuid>

#include <memory>
#include <optional>

void sendDirectWrite(ProjectApiService& api, const HierarchyWrite& change, std::function<void(const WriteReply&)> done)
{
    const ReplicaEdit& edit = change.edit;
    const bool creates = edit.kind == ReplicaEdit::Kind::Create;
    // A create is addressed by its parent's id, other kinds by the item's own. Only a create
    // passes its level along.
    api.sendWrite(HierarchyWrite::method(edit.kind),
                  HierarchyWrite::path(edit.kind, edit.level, creates ? edit.parentId : edit.id), change.body,
                  QUuid::createUuid().toString(QUuid::WithoutBraces),
                  creates ? std::optional<HierarchyLevel>(HierarchyLevel(edit.level)) : std::nullopt, nullptr,
                  [done = std::move(done)](const WriteReply& reply) { done(reply); });
}

WriteReply sendDirectWrite(ProjectApiService& api, const HierarchyWrite& change)
{
    // Shared with the callback, so a reply after the time limit still has somewhere to go.
    auto received = std::make_shared<std::optional<WriteReply>>();
    sendDirectWrite(api, change, [received](const WriteReply& reply) { *received = reply; });
    if (!QTest::qWaitFor([&] { return received->has_value(); }, 10000))
        return {WriteReply::Outcome::Unreachable, QStringLiteral("no reply within 10 s"), {}};
    return **received;
}
