#pragma once

#include "hierarchy_levels.h"
#include "server_clock.h"
#include "sql_column_list.h"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

// The reads and writes that every level of the hierarchy shares, written once for every
// database engine and driven by the level descriptions (hierarchy_levels.h). Each
// statement's text is built once per level, so that it is one constant text, prepared once
// per connection; parameters are written ?1, ?2, ... whatever the engine. Every row carries
// the ids of its ancestors and of its owner (user_id).
//
// A Connection has statement(sql), giving a statement with bind(), bindNull(), step(),
// run() and the readers of record_columns.h, changes(), and commitWithNextWait(): told
// that the statement it waits for next is the last of a write, an engine that sends
// statements ahead sends the COMMIT with it (PgConnection). A Pool runs work(connection)
// in one transaction with read(work), writeUserData(userId, work) and
// writeUserTask(userId, work) (SqliteConnectionPool, PgConnectionPool).
namespace plenora::server::sql_hierarchy {

// The owner, named by every row of the hierarchy as its ancestors are.
struct Owner {
    static constexpr const char* idColumn = "user_id";
};

// How many levels beneath an item a read of that item shows (as far as the levels go).
constexpr int itemDepth = 2;

template <typename Level>
const std::string& selectFrom()
{
    static const std::string text =
        "SELECT " + sqlColumnList(Level::table, Level::columns) + " FROM " + Level::table;
    return text;
}

// Whether a read is the last thing its transaction does: a write's reply read after the
// change. Its last statement may then carry the commit (Connection::commitWithNextWait).
enum class ReadEnds { Nothing, Write };

// Whether a read of an item of Level reads what lies beneath it, in statements of its own.
template <typename Level>
constexpr bool readsDescendants()
{
    return itemDepth > 0 && !std::is_void_v<typename Level::Child>;
}

// The item `id` of Level without what lies beneath it; none when it is not the user's.
template <typename Level, typename Connection>
std::optional<typename Level::Record> loadOwned(Connection& db, std::int64_t userId, std::int64_t id)
{
    static const std::string query = selectFrom<Level>() + " WHERE " + Level::table + ".id = ?1 AND "
        + Level::table + ".user_id = ?2";
    auto row = db.statement(query);
    row.bind(1, id).bind(2, userId);
    if (!row.step())
        return std::nullopt;
    return readRecord(row, Level::columns);
}

// Appends to each of `parents`, items of Level, its children and theirs, `depth` levels
// down, in creation order: the rows of each level beneath that name `ancestorId` in the
// column of Ancestor (a level above, or the Owner).
template <typename Level, typename Ancestor, typename Connection>
void attachDescendants(Connection& db, const std::vector<typename Level::Record*>& parents,
                       std::int64_t ancestorId, int depth, ReadEnds ends = ReadEnds::Nothing)
{
    using Child = typename Level::Child;
    if constexpr (!std::is_void_v<Child>) {
        if (depth <= 0 || parents.empty())
            return;
        if (ends == ReadEnds::Write && (depth == 1 || std::is_void_v<typename Child::Child>))
            db.commitWithNextWait();
        static const std::string query = selectFrom<Child>() + " WHERE " + Child::table + "." + Ancestor::idColumn
            + " = ?1 ORDER BY " + Child::table + "." + Level::idColumn + ", " + Child::table + ".id";
        std::unordered_map<std::int64_t, typename Level::Record*> byId;
        for (auto* parent : parents)
            byId.emplace(parent->id, parent);
        {
            auto rows = db.statement(query);
            rows.bind(1, ancestorId);
            while (rows.step()) {
                auto child = readRecord(rows, Child::columns);
                const auto parent = byId.find(child.*Child::parentId);
                if (parent != byId.end())
                    (parent->second->*Level::children).push_back(std::move(child));
            }
        }
        std::vector<typename Child::Record*> children;
        for (auto* parent : parents) {
            for (auto& child : parent->*Level::children)
                children.push_back(&child);
        }
        attachDescendants<Child, Ancestor>(db, children, ancestorId, depth - 1, ends);
    }
}

// The item `id` of Level as a read shows it; none when it is not the user's.
template <typename Level, typename Connection>
std::optional<typename Level::Record> loadTree(Connection& db, std::int64_t userId, std::int64_t id,
                                               ReadEnds ends = ReadEnds::Nothing)
{
    if (ends == ReadEnds::Write && !readsDescendants<Level>())
        db.commitWithNextWait();
    auto item = loadOwned<Level>(db, userId, id);
    if (item)
        attachDescendants<Level, Level>(db, {&*item}, id, itemDepth, ends);
    return item;
}

// The columns by which a row of Level names its ancestors and its owner, nearest first.
template <typename Level>
std::vector<const char*> ancestorColumns()
{
    if constexpr (std::is_void_v<typename Level::Parent>) {
        return {Owner::idColumn};
    } else {
        auto columns = ancestorColumns<typename Level::Parent>();
        columns.insert(columns.begin(), Level::Parent::idColumn);
        return columns;
    }
}

// Binds the two parameters of "CASE WHEN ?flag THEN ?value ELSE column END": whether the
// column changes, and its new value. An empty text clears a column that may be empty.
template <typename Statement>
void bindChange(Statement& statement, int flagIndex, const std::optional<std::string>& change,
                       bool clearable)
{
    statement.bind(flagIndex, std::int64_t{change.has_value()});
    if (change && clearable && change->empty())
        statement.bindNull(flagIndex + 1);
    else
        statement.bind(flagIndex + 1, change);
}

// A member of a creation as its column takes it: an absent or empty clearable one is NULL.
inline std::optional<std::string> createdValue(const std::optional<std::string>& value, bool clearable)
{
    return clearable && value && value->empty() ? std::nullopt : value;
}

// Inserts an item of Level under the user's item `parentId` with the members of `fields`;
// gives it (nothing lies beneath it yet), or none when there is no such parent. The new row
// copies the parent's ancestor ids, and the parent's value of an inherited column left out.
template <typename Level, typename Connection>
std::optional<typename Level::Record> insertUnder(Connection& db, std::int64_t userId, std::int64_t parentId,
                                                  const typename Level::Fields& fields, const std::string& now)
{
    using Parent = typename Level::Parent;
    static const std::string statement = [] {
        // The parent's id, then the ids it holds of its own ancestors and owner.
        std::string columns = Parent::idColumn;
        std::string values = std::string(Parent::table) + ".id";
        for (const char* ancestor : ancestorColumns<Parent>()) {
            columns.append(", ").append(ancestor);
            values.append(", ").append(Parent::table).append(".").append(ancestor);
        }
        int parameter = 3;
        for (const auto& field : Level::fields) {
            const std::string value = "?" + std::to_string(parameter++);
            const std::string parentValue = std::string(Parent::table) + "." + field.name;
            columns.append(", ").append(field.name);
            values.append(", ").append(field.inherited ? "coalesce(" + value + ", " + parentValue + ")" : value);
        }
        const std::string stamp = "?" + std::to_string(parameter);
        return "INSERT INTO " + std::string(Level::table) + " (" + columns + ", created_at, updated_at) SELECT "
            + values + ", " + stamp + ", " + stamp + " FROM " + Parent::table + " WHERE " + Parent::table
            + ".id = ?1 AND " + Parent::table + ".user_id = ?2 RETURNING "
            + sqlColumnList(Level::table, Level::columns);
    }();
    auto insert = db.statement(statement);
    insert.bind(1, parentId).bind(2, userId);
    int parameter = 3;
    for (const auto& field : Level::fields)
        insert.bind(parameter++, createdValue(fields.*field.member, field.clearable()));
    insert.bind(parameter, now);
    if (!insert.step())
        return std::nullopt;
    return readRecord(insert, Level::columns);
}

// Changes the members given in `fields` of the user's item `id` of Level and gives it as
// it now stands, without what lies beneath it; none when there is no such item.
template <typename Level, typename Connection>
std::optional<typename Level::Record> updateOwned(Connection& db, std::int64_t userId, std::int64_t id,
                                                  const typename Level::Fields& fields, const std::string& now)
{
    static const std::string statement = [] {
        std::string text = std::string("UPDATE ") + Level::table + " SET ";
        int parameter = 3;
        for (const auto& field : Level::fields) {
            text.append(field.name).append(" = CASE WHEN ?").append(std::to_string(parameter));
            text.append(" THEN ?").append(std::to_string(parameter + 1)).append(" ELSE ").append(field.name);
            text.append(" END, ");
            parameter += 2;
        }
        return text + "updated_at = ?" + std::to_string(parameter) + " WHERE id = ?1 AND user_id = ?2 RETURNING "
            + sqlColumnList(Level::table, Level::columns);
    }();
    auto update = db.statement(statement);
    update.bind(1, id).bind(2, userId);
    int parameter = 3;
    for (const auto& field : Level::fields) {
        bindChange(update, parameter, fields.*field.member, field.clearable());
        parameter += 2;
    }
    update.bind(parameter, now);
    if (!update.step())
        return std::nullopt;
    return readRecord(update, Level::columns);
}

// --- whole calls, each in its own transaction ---

// Runs a write to the user's item of Level that adds, edits, completes or reopens it: one
// to a task may share the user's turn with the user's other task writes.
template <typename Level, typename Pool, typename Work>
auto writeItem(Pool& pool, std::int64_t userId, Work&& work)
{
    if constexpr (std::is_void_v<typename Level::Child>)
        return pool.writeUserTask(userId, std::forward<Work>(work));
    else
        return pool.writeUserData(userId, std::forward<Work>(work));
}

template <typename Level, typename Pool>
std::optional<typename Level::Record> readItem(Pool& pool, std::int64_t userId, std::int64_t id)
{
    return pool.read([&](auto& db) { return loadTree<Level>(db, userId, id); });
}

template <typename Level, typename Pool>
std::optional<typename Level::Record> updateItem(Pool& pool, const ServerClock& clock, std::int64_t userId,
                                                 std::int64_t id, const typename Level::Fields& fields)
{
    return writeItem<Level>(pool, userId, [&](auto& db) {
        if constexpr (!readsDescendants<Level>())
            db.commitWithNextWait();
        auto item = updateOwned<Level>(db, userId, id, fields, clock.timestamp());
        if (item)
            attachDescendants<Level, Level>(db, {&*item}, id, itemDepth, ReadEnds::Write);
        return item;
    });
}

// Deletes the user's item `id` of Level and, by the schema's cascades, all beneath it.
template <typename Level, typename Pool>
bool removeItem(Pool& pool, std::int64_t userId, std::int64_t id)
{
    static const std::string statement = std::string("DELETE FROM ") + Level::table + " WHERE id = ?1 AND user_id = ?2";
    return pool.writeUserData(userId, [&](auto& db) {
        db.commitWithNextWait();
        db.statement(statement).bind(1, id).bind(2, userId).run();
        return db.changes() > 0;
    });
}

} // namespace plenora::server::sql_hierarchy
