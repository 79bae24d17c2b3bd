#include "services/backup_reader.h"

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

} // namespace

namespace BackupReader {

std::optional<BackupContents> read(std::string_view text, qint64 nowMs)
{
    Handler handler(nowMs);
    if (!Json::sax_parse(text, &handler) || !handler.sawVersion || !handler.sawDataMember)
        return std::nullopt;
    BackupContents& contents = handler.contents;
    if (!keysAreUnique(contents.projects) || !keysAreUnique(contents.sections) || !keysAreUnique(contents.tasks)
        || !keysAreUnique(contents.subtasks) || !keysAreUnique(contents.taskHistory))
        return std::nullopt;
    return std::move(contents);
}

} // namespace BackupReader
