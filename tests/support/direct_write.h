#pragma once

// Sends one change of the hierarchy straight to the server, under a new idempotency key,
// the way the outbox sends its entries: for tests and benchmarks that make changes "from
// another device" or set data up on a real server without a replica.
//
//     const WriteReply reply = sendDirectWrite(api, HierarchyWrite::createProject({.name = "Site"}));
//     QCOMPARE(reply.outcome, WriteReply::Outcome::Applied);

#include "services/hierarchy_write.h"
#include "services/project_api_service.h"

#include <functional>

void sendDirectWrite(ProjectApiService& api, const HierarchyWrite& change, std::function<void(const WriteReply&)> done);
// The same, waiting (up to 10 s) for the reply: an unanswered write reads as out of reach,
// with a message saying so.
WriteReply sendDirectWrite(ProjectApiService& api, const HierarchyWrite& change);
