#pragma once

#include <QString>

// Whether a failure's message is the one a test expects. Where the test expects only the
// prefix of a failure whose cause is in the exchange's or the parser's own words, the message
// must start with that prefix and go on after it.
inline bool isExpectedError(const QString& error, const QString& expected, const QString& prefixOnly)
{
    if (expected == prefixOnly)
        return error.startsWith(prefixOnly) && error.size() > prefixOnly.size();
    return error == expected;
}
