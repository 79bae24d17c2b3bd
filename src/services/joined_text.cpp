/*
 * Builds the two ends of a walk over `head` and then `tail`.
 */
#include "services/joined_text.h"

JoinedText JoinedText::begin(std::string_view head, std::string_view tail)
{
    // With an empty head, the first position already lies in the tail.
    if (head.empty())
        return JoinedText(tail.data(), head, tail, true);
    return JoinedText(head.data(), head, tail, false);
}

JoinedText JoinedText::end(std::string_view head, std::string_view tail)
{
    return JoinedText(tail.data() + tail.size(), head, tail, true);
}
