#include "services/backup_reader.h"

#include "services/joined_text.h"

#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <nlohmann/json.hpp>

#include <string>
#include <unordered_set>

namespace {

using Json = nlohmann::ordered_json;

// Which record the elements being read become.
enum class Target { None, Settings, Projects, Sections, Tasks, Subtasks, TaskHistory };

Target arrayTarget(const std::string& member)
{
    if (member == "projects")
        return Target::Projects;
    if (member == "sections")
        return Target::Sections;
    if (member == "tasks")
        return Target::Tasks;
    if (member == "subtasks")
        return Target::Subtasks;
    if (member == "taskHistory")
        return Target::TaskHistory;
    return Target::None;
}

// Follows the parser's events; any event outside the covered shape stops the parse.
class Handler : public nlohmann::json_sax<Json> {
public:
    explicit Handler(qint64 nowMs) : m_nowMs(nowMs) {}

    BackupContents contents;
    bool sawVersion = false;
    bool sawDataMember = false;

    const std::unordered_set<std::string>& topKeys() const { return m_topKeys; }

    bool null() override { return value(nullptr); }
    bool boolean(bool v) override { return value(v); }
    bool number_integer(number_integer_t v) override { return value(v); }
    bool number_unsigned(number_unsigned_t v) override { return value(v); }
    bool number_float(number_float_t v, const string_t&) override { return value(v); }
    bool string(string_t& v) override { return value(std::move(v)); }
    bool binary(binary_t&) override { return false; }

    bool start_object(std::size_t) override
    {
        switch (m_level) {
        case Level::Start:
            m_level = Level::Top;
            return true;
        case Level::TopValue:
            if (m_member != "appSettings")
                return false;
            m_target = Target::Settings;
            m_level = Level::Element;
            return true;
        case Level::InArray:
            m_level = Level::Element;
            return true;
        default:
            return false;
        }
    }

    bool key(string_t& key) override
    {
        if (m_level == Level::Top) {
            if (!m_topKeys.insert(key).second)
                return false; // the tree keeps the last of repeated members
            m_member = std::move(key);
            m_level = Level::TopValue;
            return true;
        }
        if (m_level == Level::Element) {
            m_key = std::move(key);
            m_level = Level::ElementValue;
            return true;
        }
        return false;
    }

    bool end_object() override
    {
        if (m_level == Level::Top) {
            m_level = Level::Done;
            return true;
        }
        if (m_level != Level::Element || !convertElement())
            return false;
        m_element.get_ref<Json::object_t&>().clear();
        m_level = m_target == Target::Settings ? Level::Top : Level::InArray;
        return true;
    }

    bool start_array(std::size_t) override
    {
        if (m_level != Level::TopValue)
            return false;
        m_target = arrayTarget(m_member);
        if (m_target == Target::None)
            return false;
        sawDataMember = true;
        m_level = Level::InArray;
        return true;
    }

    bool end_array() override
    {
        if (m_level != Level::InArray)
            return false;
        m_level = Level::Top;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    enum class Level { Start, Top, TopValue, InArray, Element, ElementValue, Done };

    bool value(Json v)
    {
        if (m_level == Level::ElementValue) {
            // Only flat elements: a member holding an object or array never gets here.
            if (!m_element.get_ref<Json::object_t&>().emplace(std::move(m_key), std::move(v)).second)
                return false; // the tree keeps the last of repeated members
            m_level = Level::Element;
            return true;
        }
        if (m_level != Level::TopValue)
            return false;
        if (m_member == "version")
            sawVersion = true;
        if (m_member == "appSettings" || arrayTarget(m_member) != Target::None) {
            if (!v.is_null())
                return false; // the general path reports what is wrong with it
            sawDataMember = true;
        }
        m_level = Level::Top;
        return true;
    }

    template <typename Record>
    static bool append(Result<Record> record, QList<Record>& into)
    {
        if (!record)
            return false;
        into.append(std::move(record).value());
        return true;
    }

    bool convertElement()
    {
        switch (m_target) {
        case Target::Settings: {
            Result<AppSettings> settings = AppSettings::fromJson(m_element);
            if (!settings)
                return false;
            contents.appSettings = std::move(settings).value();
            sawDataMember = true;
            return true;
        }
        case Target::Projects:
            return append(Project::fromJson(m_element, m_nowMs), contents.projects);
        case Target::Sections:
            return append(Section::fromJson(m_element), contents.sections);
        case Target::Tasks:
            return append(Task::fromJson(m_element, m_nowMs), contents.tasks);
        case Target::Subtasks:
            return append(Subtask::fromJson(m_element), contents.subtasks);
        case Target::TaskHistory:
            return append(TaskHistory::fromJson(m_element), contents.taskHistory);
        case Target::None:
            break;
        }
        return false;
    }

    qint64 m_nowMs;
    Level m_level = Level::Start;
    Target m_target = Target::None;
    std::unordered_set<std::string> m_topKeys;
    std::string m_member;
    std::string m_key;
    Json m_element = Json::object();
};

template <typename Record>
bool keysAreUnique(const QList<Record>& records)
{
    std::unordered_set<qint64> keys;
    keys.reserve(std::size_t(records.size()));
    for (const Record& record : records) {
        if (record.id && !keys.insert(*record.id).second)
            return false;
    }
    return true;
}

bool parse(std::string_view head, std::string_view tail, Handler& handler)
{
    return Json::sax_parse(JoinedText::begin(head, tail), JoinedText::end(head, tail), &handler);
}

// Below this size a backup is read on one thread: a second one would not pay for itself.
constexpr std::size_t kTwoHalvesFrom = 1 << 20;

// Where a large backup laid out as the export writes it (two spaces per level, one member per
// line) can be cut in two objects: the line of the top-level member nearest its middle, which
// follows a line ending with the comma after the previous member. A line break never occurs
// inside a JSON text, so such a line is one of the object's members, as long as both halves
// then parse as objects of their own (which the caller checks).
std::optional<std::size_t> secondHalfStart(std::string_view text)
{
    if (text.size() < kTwoHalvesFrom || !text.starts_with("{\n") || QThread::idealThreadCount() < 2)
        return std::nullopt;
    constexpr std::string_view kMemberLine = "\n  \"";
    const std::size_t middle = text.size() / 2;
    const std::size_t after = text.find(kMemberLine, middle);
    const std::size_t before = text.rfind(kMemberLine, middle);
    std::size_t lineBreak = std::string_view::npos;
    if (after != std::string_view::npos && (before == std::string_view::npos || after - middle < middle - before))
        lineBreak = after;
    else
        lineBreak = before;
    if (lineBreak == std::string_view::npos || lineBreak == 0 || text[lineBreak - 1] != ',')
        return std::nullopt;
    return lineBreak + 1;
}

// Moves the second half's records into the first, which then holds what the whole text
// gives: each member is read by one half only. False when the halves cannot be joined.
bool joinHalves(Handler& first, Handler& second)
{
    // An empty half would have left a comma next to a brace; a member in both halves is a
    // repeated member, which the general path reads differently.
    if (first.topKeys().empty() || second.topKeys().empty())
        return false;
    for (const std::string& key : second.topKeys()) {
        if (first.topKeys().contains(key))
            return false;
    }
    first.sawVersion = first.sawVersion || second.sawVersion;
    first.sawDataMember = first.sawDataMember || second.sawDataMember;
    BackupContents& into = first.contents;
    BackupContents& from = second.contents;
    if (from.appSettings)
        into.appSettings = std::move(from.appSettings);
    into.projects.append(std::move(from.projects));
    into.sections.append(std::move(from.sections));
    into.tasks.append(std::move(from.tasks));
    into.subtasks.append(std::move(from.subtasks));
    into.taskHistory.append(std::move(from.taskHistory));
    return true;
}

// The records of the text, read in one pass, or for a large export in two halves at once on
// two threads; nothing when the shape is not covered or anything fails.
std::optional<BackupContents> readContents(std::string_view text, qint64 nowMs)
{
    Handler first(nowMs);
    const std::optional<std::size_t> cut = secondHalfStart(text);
    bool read = false;
    if (!cut) {
        read = Json::sax_parse(text, &first);
    } else {
        // The first half ends before the comma that follows its last member.
        Handler second(nowMs);
        QFuture<bool> secondRead = QtConcurrent::run([&] { return parse("{\n", text.substr(*cut), second); });
        read = parse(text.substr(0, *cut - 2), "\n}", first);
        read = secondRead.result() && read && joinHalves(first, second);
    }
    if (!read || !first.sawVersion || !first.sawDataMember)
        return std::nullopt;
    return std::move(first.contents);
}

} // namespace

namespace BackupReader {

std::optional<BackupContents> read(std::string_view text, qint64 nowMs)
{
    std::optional<BackupContents> contents = readContents(text, nowMs);
    if (!contents || !keysAreUnique(contents->projects) || !keysAreUnique(contents->sections)
        || !keysAreUnique(contents->tasks) || !keysAreUnique(contents->subtasks)
        || !keysAreUnique(contents->taskHistory))
        return std::nullopt;
    return contents;
}

} // namespace BackupReader
