#pragma once

#include "core/result.h"
#include "services/http_response.h"

#include <QMap>
#include <QString>

#include <optional>

// What an accepted registration or login brings back.
struct SignIn {
    // `data.token`: the bearer token for the project API.
    std::optional<QString> token;
    // `data.user.name`: the account's display name, unset when the reply gives none.
    std::optional<QString> userName;
};

// Readers of the two authentication replies. Every reply, whatever its status, is checked
// first: a failed exchange, a body that is not a JSON object, or a member of the wrong type
// (`status` not an integer, `message` or `data.token` not a string, `data.user` or
// `data.errors` not an object; a `data` that is not an object counts as absent) fails with
// "Erreur de connexion au serveur: " and a description of the fault. A status outside 200 to
// 299 then fails with the server's `message` ("" when it sent none). Pure functions, safe on
// any thread.

// A login: a `user.name` that is there but not a text fails, since the session would be
// stored without a name to show.
Result<SignIn> readLoginReply(const Result<HttpResponse>& exchanged);
// A registration: the page keeps the name the user typed; a `user.name` that is not a text
// reads as none.
Result<SignIn> readRegistrationReply(const Result<HttpResponse>& exchanged);

// The messages of the fields a refused registration names (`data.errors`), by the server's
// names of the fields ("email", "name", "password", "password_confirmation"), the messages of
// one field on separate lines. Empty for any reply without them; texts only are taken.
using FieldErrors = QMap<QString, QString>;
FieldErrors readFieldErrors(const Result<HttpResponse>& exchanged);
