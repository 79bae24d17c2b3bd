/*
 * Streams a store's rows out as indented JSON text: one query runs per table, a reader checks each
 * row as its record, and the values are appended to a single buffer. The buffer goes to the
 * caller's sink between rows once it has grown large enough. A failing table ends the run at once,
 * while a settings failure is held back until the tables are done. Pieces handed over cannot be
 * taken back, so the text counts only when the result is a success.
 */
#include "services/backup_text_writer.h"

#include "core/utf8_validation.h"
#include "data/dao/project_dao.h"
#include "data/dao/record_statements.h"
#include "data/dao/section_dao.h"
#include "data/dao/settings_dao.h"
#include "data/dao/subtask_dao.h"
#include "data/dao/task_dao.h"
#include "data/dao/task_history_dao.h"
#include "data/database/row_reader.h"
#include "data/database/local_sqlite_connection.h"
#include "services/backup_document.h"

#include <charconv>
#include <iterator>
#include <span>

namespace {

// How a column is read (with the checks of the records' row reading) and written.
enum class Kind { Integer, OptionalInteger, Text, OptionalText, Boolean };

// One column of a record. The name serves both as the column asked of the reader and as the JSON
// key, and it is written without escaping, so it must hold no quotation mark, backslash or control
// character.
struct Member {
    const char* name;
    Kind kind;
};

// The fields of each record in the order of its JSON form.
constexpr Member kProject[] = {{"id", Kind::Integer},       {"name", Kind::Text},         {"description", Kind::Text},
                               {"color", Kind::Integer},    {"createdAt", Kind::Integer}, {"updatedAt", Kind::Integer}};
constexpr Member kSection[] = {{"id", Kind::Integer},    {"projectId", Kind::Integer}, {"name", Kind::Text},
                               {"color", Kind::Integer}, {"icon", Kind::Text},         {"position", Kind::Integer}};
constexpr Member kTask[] = {{"id", Kind::Integer},        {"sectionId", Kind::Integer},
                            {"projectId", Kind::Integer}, {"title", Kind::Text},
                            {"description", Kind::Text},  {"labels", Kind::Text},
                            {"notes", Kind::Text},        {"deadline", Kind::OptionalInteger},
                            {"position", Kind::Integer},  {"createdAt", Kind::Integer},
                            {"updatedAt", Kind::Integer}};
constexpr Member kSubtask[] = {{"id", Kind::Integer},
                               {"taskId", Kind::Integer},
                               {"title", Kind::Text},
                               {"isCompleted", Kind::Boolean},
                               {"position", Kind::Integer}};
constexpr Member kTaskHistory[] = {{"id", Kind::Integer},    {"taskId", Kind::Integer},   {"changeType", Kind::Text},
                                   {"oldValue", Kind::Text}, {"newValue", Kind::Text},    {"timestamp", Kind::Integer}};
constexpr Member kAppSettings[] = {{"id", Kind::Integer},
                                   {"primaryColor", Kind::Integer},
                                   {"secondaryColor", Kind::Integer},
                                   {"accentColor", Kind::Integer},
                                   {"appBarColor", Kind::Integer},
                                   {"cardColor", Kind::Integer},
                                   {"backgroundImagePath", Kind::OptionalText},
                                   {"logoPath", Kind::OptionalText},
                                   {"loginBackgroundImagePath", Kind::OptionalText},
                                   {"loginLogoVariant", Kind::Text},
                                   {"username", Kind::OptionalText},
                                   {"fontFamily", Kind::Text},
                                   {"locale", Kind::Text},
                                   {"isDarkMode", Kind::Boolean},
                                   {"cardStyle", Kind::Text},
                                   {"elementSize", Kind::Text},
                                   {"isZuvoLikeMode", Kind::Boolean}};

// In bytes, 1,048,576. It is a threshold, not a maximum: the row that crosses it is completed
// before the buffer is handed over.
constexpr std::size_t kPieceSize = 1 << 20;

// Appends JSON fragments to one buffer. It keeps no nesting state: its callers place the commas,
// brackets and indentation. It holds the sink by reference, so the sink must outlive it.
class Writer {
public:
    // The extra 4096 bytes leave room for the row that crosses the piece size, so a row of up to
    // that length needs no larger buffer.
    explicit Writer(const BackupTextWriter::Sink& sink) : m_sink(sink) { m_out.reserve(kPieceSize + 4096); }

    // Hands the text written so far to the sink once there is a piece's worth (or at the end).
    void flush(bool atEnd = false)
    {
        if (m_out.empty() || (!atEnd && m_out.size() < kPieceSize))
            return;
        // The view is valid only during the call, as the buffer is cleared right after; a sink
        // that keeps the text must copy it.
        m_sink(m_out);
        m_out.clear();
    }

    void raw(std::string_view text) { m_out.append(text); }

    void indent(int depth) { m_out.append(std::size_t(depth) * 2, ' '); }

    void integer(qint64 value)
    {
        // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot
        // run out of room. It writes no terminating zero, hence the length taken from its end
        // pointer.
        char digits[24];
        const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
        m_out.append(digits, std::size_t(end - digits));
    }

    // A JSON string: only the quotation mark, the backslash and control characters are escaped.
    void string(QByteArrayView utf8)
    {
        // Declared outside the condition because utf8 may point into it until the last append
        // below.
        QByteArray repaired;
        if (firstInvalidUtf8Byte(std::string_view(utf8.data(), std::size_t(utf8.size())))) {
            // The records read such text through QString, which replaces what is not UTF-8.
            repaired = QString::fromUtf8(utf8).toUtf8();
            utf8 = repaired;
        }
        m_out.push_back('"');
        const char* run = utf8.data();
        const char* const end = utf8.data() + utf8.size();
        for (const char* p = run; p != end; ++p) {
            // Unsigned, so that the bytes of a multi-byte UTF-8 character, 0x80 and above, do not
            // compare as negative and pass for control characters.
            const auto byte = static_cast<unsigned char>(*p);
            if (byte >= 0x20 && byte != '"' && byte != '\\')
                continue;
            // Unescaped bytes are copied in runs: for a letter a, a line feed and a letter b, the
            // run with a goes out, then the escape, and the next run starts at b.
            m_out.append(run, std::size_t(p - run));
            run = p + 1;
            escape(byte);
        }
        m_out.append(run, std::size_t(end - run));
        m_out.push_back('"');
    }

private:
    void escape(unsigned char byte)
    {
        switch (byte) {
        case '"': m_out.append("\\\""); return;
        case '\\': m_out.append("\\\\"); return;
        case '\b': m_out.append("\\b"); return;
        case '\t': m_out.append("\\t"); return;
        case '\n': m_out.append("\\n"); return;
        case '\f': m_out.append("\\f"); return;
        case '\r': m_out.append("\\r"); return;
        default: {
            static constexpr char kHex[] = "0123456789abcdef";
            const char escaped[] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xF]};
            m_out.append(escaped, sizeof escaped);
        }
        }
    }

    const BackupTextWriter::Sink& m_sink;
    std::string m_out;
};

// Writes one row as an object at `depth`; false (with the reader's error) when the row
// cannot be read as its record.
bool writeRow(Writer& writer, RowReader& row, std::span<const Member> members, int depth)
{
    row.beginRow();
    writer.raw("{\n");
    bool first = true;
    for (const Member& member : members) {
        if (!first)
            writer.raw(",\n");
        first = false;
        writer.indent(depth + 1);
        writer.raw("\"");
        writer.raw(member.name);
        writer.raw("\": ");
        switch (member.kind) {
        case Kind::Integer:
            writer.integer(row.integer(member.name));
            break;
        case Kind::OptionalInteger:
            if (const std::optional<qint64> value = row.optionalInteger(member.name))
                writer.integer(*value);
            else
                writer.raw("null");
            break;
        case Kind::Text:
            writer.string(row.textBytes(member.name));
            break;
        case Kind::OptionalText:
            if (const std::optional<QByteArrayView> value = row.optionalTextBytes(member.name))
                writer.string(*value);
            else
                writer.raw("null");
            break;
        case Kind::Boolean:
            writer.raw(row.boolean(member.name) ? "true" : "false");
            break;
        }
        // Checked after each member, so the error reported is that of the first column that fails
        // in member order. The unfinished object stays in the buffer, which is why a failed row
        // makes the whole text unusable.
        if (row.error())
            return false;
    }
    writer.raw("\n");
    writer.indent(depth);
    writer.raw("}");
    // Handing over only after a complete row means that no row is split between two pieces.
    writer.flush();
    return true;
}

// Writes the rows of `sql` as the elements of an array at depth 1 (`[]` when there are none),
// or, with `single`, the first row as an object (`null` when there is none).
Result<void> writeRows(Writer& writer, LocalSqliteConnection& connection, const char* sql, const QString& table,
                       std::span<const Member> members, bool single = false)
{
    Result<LocalSqliteStatement> statement = connection.prepare(sql);
    if (!statement)
        return Error{RecordStatements::failure(statement.error())};
    RowReader row(statement.value(), table);
    bool any = false;
    for (;;) {
        const Result<bool> stepped = statement.value().step();
        if (!stepped)
            return Error{RecordStatements::failure(stepped.error())};
        if (!stepped.value())
            break;
        // Just the first row counts here, and the return leaves any others unread.
        if (single) {
            if (!writeRow(writer, row, members, 1))
                return Error{RecordStatements::failure(row.error()->message)};
            return {};
        }
        // The opening bracket waits for the first row, because an empty table is written as [] on
        // one line.
        writer.raw(any ? ",\n" : "[\n");
        any = true;
        // Depth 2 puts the braces at four spaces and the members at six, inside an array whose
        // closing bracket stands at two.
        writer.indent(2);
        if (!writeRow(writer, row, members, 2))
            return Error{RecordStatements::failure(row.error()->message)};
    }
    if (single)
        writer.raw("null");
    else if (any)
        writer.raw("\n  ]");
    else
        writer.raw("[]");
    return {};
}

} // namespace

namespace BackupTextWriter {

Result<void> write(LocalSqliteConnection& connection, const QString& exportDate, const Sink& sink)
{
    Writer writer(sink);
    // One transaction spans all the queries, so the tables are read from the same state of the
    // store: a task cannot appear whose section was added between two queries.
    return connection.runInTransaction(LocalSqliteConnection::TransactionMode::Deferred, [&]() -> Result<void> {
        writer.raw("{\n  \"version\": ");
        writer.string(BackupDocument::kFormatVersion);
        writer.raw(",\n  \"exportDate\": ");
        writer.string(exportDate.toUtf8());
        writer.raw(",\n  \"appSettings\": ");
        // The export reads the settings row last: a failure of a table comes first.
        const Result<void> settings = writeRows(writer, connection, SettingsDao::selectSql(),
                                                QStringLiteral("AppSettings"), kAppSettings, true);
        struct Table {
            const char* member;
            const char* sql;
            const char* name;
            std::span<const Member> members;
        };
        const Table tables[] = {{"projects", ProjectDao::selectAllSql(), "Project", kProject},
                                {"sections", SectionDao::selectAllSql(), "Section", kSection},
                                {"tasks", TaskDao::selectAllSql(), "Task", kTask},
                                {"subtasks", SubtaskDao::selectAllSql(), "Subtask", kSubtask},
                                {"taskHistory", TaskHistoryDao::selectAllSql(), "TaskHistory", kTaskHistory}};
        for (const Table& table : tables) {
            writer.raw(",\n  \"");
            writer.raw(table.member);
            writer.raw("\": ");
            if (Result<void> rows =
                    writeRows(writer, connection, table.sql, QString::fromLatin1(table.name), table.members);
                !rows)
                return rows;
        }
        writer.raw("\n}");
        // Hands over the remainder, which for a small store is the whole text.
        writer.flush(true);
        // Reached only when the tables succeeded, so a settings failure surfaces here, after the
        // sink has received text that must be discarded.
        return settings;
    });
}

Result<std::string> write(LocalSqliteConnection& connection, const QString& exportDate)
{
    std::string text;
    // On failure the partial text is dropped with the local string.
    const Result<void> written = write(connection, exportDate, [&text](std::string_view piece) { text.append(piece); });
    if (!written)
        return Error{written.error()};
    return text;
}

} // namespace BackupTextWriter
