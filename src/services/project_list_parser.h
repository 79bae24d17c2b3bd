#pragma once

#include "core/result.h"
#include "services/hierarchy_item.h"
#include "services/http_response.h"
#include "services/json_members.h"

#include <QList>

#include <optional>

// A getProjects reply parsed in one pass without the tree of the whole list: each element of
// `data.projects` is read into its record (children counted) as soon as the parser is past
// it, then dropped, and what lies deeper than a project's own members is only counted. The
// rest of the envelope is kept as a document for the envelope's checks. On a list of 10,000
// projects this halves the time of a full document and keeps one project's tree at a time.
struct ParsedProjectList {
    // The reply's top-level object; an array `data.projects` in it is left empty.
    Json reply;
    // The records of the elements of that array, in order (with a limit, only the first ones).
    QList<HierarchyItem> projects;
    // One of those elements is not an object (it reads as a project that sent nothing).
    bool holdsANonObject = false;
};

// The reply in `response`; with `limit`, the elements past the first `limit` are skipped
// unread. An Error beginning with "réponse illisible" when the body is no JSON object.
Result<ParsedProjectList> parseProjectList(const HttpResponse& response, std::optional<int> limit);
