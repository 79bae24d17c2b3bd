#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Type checks of the members of a server reply. Replies are read into ordered JSON values, as
// every other JSON document of the client.
using Json = nlohmann::ordered_json;

// The member `key` of `object`, or nullptr when `object` is not an object or the member is
// absent or null: both mean "not sent".
const Json* presentMember(const Json& object, const char* key);
// The same for a member that may itself be missing (nullptr).
const Json* presentMember(const Json* object, const char* key);

// True for a JSON number without a fractional part that fits 64 bits (200, 2e2, 200.0);
// false for 200.5 or "200".
bool isJsonInteger(const Json& value);
// A number as a whole count: its value, truncated towards zero; 0 for anything else (and for
// a number beyond the 64-bit range).
qint64 truncatedOr0(const Json* value);

// "réponse illisible: « status » n'est pas un entier", for a member and the type it should have.
QString wrongTypeMessage(const char* member, const char* expectedType);
// The checks every reply's envelope passes: a present "status" is an integer and a present
// "message" a text; the message names the first member of the wrong type.
std::optional<QString> envelopeStatusOrMessageFault(const Json& reply);

// A JSON string as text.
QString textOf(const Json& string);
// The member `key` when it is a string; absent, null or another type: nothing.
std::optional<QString> optionalText(const Json& object, const char* key);
