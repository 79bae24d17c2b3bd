#pragma once

#include <string>

namespace plenora::server {

// "table.a, table.b, ...": the columns of a list of column descriptions (record_columns.h)
// in their order, so that a reader of the row finds each where its description stands.
template <typename Columns>
std::string sqlColumnList(const char* table, const Columns& columns)
{
    std::string list;
    for (const auto& column : columns) {
        if (!list.empty())
            list += ", ";
        list.append(table).append(".").append(column.name);
    }
    return list;
}

} // namespace plenora::server
