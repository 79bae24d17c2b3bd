#pragma once

#include "store_records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

// How stored rows become records and how written fields become columns, the same for every
// database engine. A query selects the columns of a list in the list's order, so that a
// reader finds each column where its description stands: no column is read by a position
// written by hand.
namespace plenora::server {

// One column of a table and the member of the record it fills.
template <typename Record>
struct RecordColumn {
    const char* name;
    std::variant<std::int64_t Record::*, bool Record::*, std::string Record::*, std::optional<std::string> Record::*>
        member;
};

// How a member of a create or an update is read from a request and what its column holds.
enum class FieldKind {
    RequiredName, // not blank, at most 255 characters; a creation must have it
    Name,         // the same, never required
    Text,         // any text; empty clears the column
    Color,        // #RRGGBB
    Date,         // yyyy-MM-dd; empty clears the column
};

// One member of a create or an update (ProjectFields, ItemFields): its column, which is
// also its name in a request body, and its kind. An inherited column that a creation
// leaves out takes the value of the parent item's.
template <typename Fields>
struct FieldColumn {
    const char* name;
    std::optional<std::string> Fields::*member;
    FieldKind kind;
    bool inherited = false;

    constexpr bool clearable() const { return kind == FieldKind::Text || kind == FieldKind::Date; }
};

// Where the column `name` stands in `columns`, which holds it.
template <typename Record, std::size_t N>
constexpr int columnPosition(const std::array<RecordColumn<Record>, N>& columns, std::string_view name)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (std::string_view(columns[i].name) == name)
            return static_cast<int>(i);
    }
    throw "no such column";
}

// The columns of `first` followed by those of `second`.
template <typename T, std::size_t A, std::size_t B>
constexpr std::array<T, A + B> joinColumns(const std::array<T, A>& first, const std::array<T, B>& second)
{
    std::array<T, A + B> joined{};
    for (std::size_t i = 0; i < A; ++i)
        joined[i] = first[i];
    for (std::size_t i = 0; i < B; ++i)
        joined[A + i] = second[i];
    return joined;
}

// Fills `record` with the columns of `columns`, read from `row` (any engine's row with
// integer(), boolean(), textView() and isNull() by position) from column `first` on. Its
// texts are assigned in place, so that a record read again and again for the rows of a long
// list reuses the buffers of the previous row.
template <typename Record, std::size_t N, typename Row>
void readRecordInto(Record& record, const Row& row, const std::array<RecordColumn<Record>, N>& columns, int first = 0)
{
    int position = first;
    for (const auto& column : columns) {
        std::visit(
            [&](auto member) {
                auto& value = record.*member;
                using Value = std::remove_reference_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, std::int64_t>) {
                    value = row.integer(position);
                } else if constexpr (std::is_same_v<Value, bool>) {
                    value = row.boolean(position);
                } else if constexpr (std::is_same_v<Value, std::string>) {
                    value.assign(row.textView(position));
                } else if (row.isNull(position)) {
                    value.reset();
                } else {
                    if (!value)
                        value.emplace();
                    value->assign(row.textView(position));
                }
            },
            column.member);
        ++position;
    }
}

// The record described by `columns`, read from `row` from column `first` on.
template <typename Record, std::size_t N, typename Row>
Record readRecord(const Row& row, const std::array<RecordColumn<Record>, N>& columns, int first = 0)
{
    Record record;
    readRecordInto(record, row, columns, first);
    return record;
}

// The columns of a user that the store gives back (not the password hash; the data
// revision is worked out by each engine: Pool::userDataRevision).
inline constexpr std::array<RecordColumn<User>, 3> userColumns{{
    {"id", &User::id},
    {"name", &User::name},
    {"email", &User::email},
}};

// The columns of an ancestor shown beside a task.
inline constexpr std::array<RecordColumn<ItemLabel>, 3> labelColumns{{
    {"id", &ItemLabel::id},
    {"name", &ItemLabel::name},
    {"color", &ItemLabel::color},
}};

} // namespace plenora::server
