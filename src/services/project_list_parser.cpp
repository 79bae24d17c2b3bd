#include "services/project_list_parser.h"

#include "services/hierarchy_item_reader.h"
#include "services/json_body.h"

#include <vector>

namespace {

// The SAX handler: a document builder (as the library's own) that hands the elements of
// `data.projects` to the record reader instead of keeping them.
class ProjectListBuilder {
public:
    explicit ProjectListBuilder(std::optional<int> limit) : m_limit(limit) {}

    // A skipped value is not even made into a JSON value (a string would be copied).
    bool null() { return m_skipping > 0 || scalar(Json(nullptr)); }
    bool boolean(bool value) { return m_skipping > 0 || scalar(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return m_skipping > 0 || scalar(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return m_skipping > 0 || scalar(Json(value)); }
    bool number_float(Json::number_float_t value, const std::string&) { return m_skipping > 0 || scalar(Json(value)); }
    bool string(std::string& value) { return m_skipping > 0 || scalar(Json(std::move(value))); }
    // Never in JSON text.
    bool binary(Json::binary_t&) { return true; }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(std::string& name)
    {
        if (m_skipping == 0) {
            m_key = name;
            m_member = &(*m_open.back())[name];
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const Json::exception& failure)
    {
        m_failure = jsonParseFailure(failure);
        return false;
    }

    const std::optional<QString>& failure() const { return m_failure; }

    ParsedProjectList take()
    {
        return {std::move(m_root), std::move(m_projects), m_holdsANonObject};
    }

private:
    // The list is open and the value about to start is one of its elements.
    bool atElement() const { return m_list && m_open.size() == m_listDepth; }

    Json* place(Json value)
    {
        if (m_open.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Json* container = m_open.back();
        if (container->is_array()) {
            container->push_back(std::move(value));
            return &container->back();
        }
        *m_member = std::move(value);
        return m_member;
    }

    // Takes the next element of the list; false when it lies past the limit.
    bool countElement() { return !m_limit || m_elements++ < *m_limit; }

    void readElement(const Json& element)
    {
        m_projects.append(readHierarchyItem(element, HierarchyLevel::Project, false));
        if (!element.is_object())
            m_holdsANonObject = true;
    }

    bool scalar(Json value)
    {
        if (atElement()) {
            if (countElement())
                readElement(value);
            return true;
        }
        place(std::move(value));
        return true;
    }

    bool open(Json container)
    {
        if (m_skipping > 0) {
            ++m_skipping;
            return true;
        }
        if (atElement() && !countElement()) {
            m_skipping = 1;
            return true;
        }
        // Below a project's own members only the number of elements matters: each counts as null.
        if (m_list && m_open.size() >= m_listDepth + 2) {
            place(Json());
            m_skipping = 1;
            return true;
        }
        const bool isList = container.is_array() && m_open.size() == 2 && m_inData && m_key == "projects";
        const bool isData = container.is_object() && m_open.size() == 1 && m_key == "data";
        Json* placed = place(std::move(container));
        m_open.push_back(placed);
        if (isData)
            m_inData = true;
        if (isList) {
            // The last `projects` is the one that counts, as in a document.
            m_list = placed;
            m_listDepth = m_open.size();
            m_projects.clear();
            m_holdsANonObject = false;
            m_elements = 0;
        }
        return true;
    }

    bool close()
    {
        if (m_skipping > 0) {
            --m_skipping;
            return true;
        }
        Json* closed = m_open.back();
        m_open.pop_back();
        if (closed == m_list)
            m_list = nullptr;
        if (m_open.size() == 1)
            m_inData = false;
        if (atElement()) {
            readElement(*closed);
            m_list->get_ref<Json::array_t&>().pop_back();
        }
        return true;
    }

    std::optional<int> m_limit;
    Json m_root;
    std::vector<Json*> m_open;
    Json* m_member = nullptr;
    std::string m_key;
    // How deep the parser is inside a value that is not kept; 0: none.
    int m_skipping = 0;
    bool m_inData = false;
    Json* m_list = nullptr;
    std::size_t m_listDepth = 0;
    int m_elements = 0;
    QList<HierarchyItem> m_projects;
    bool m_holdsANonObject = false;
    std::optional<QString> m_failure;
};

} // namespace

Result<ParsedProjectList> parseProjectList(const HttpResponse& response, std::optional<int> limit)
{
    const Result<QByteArray> text = jsonText(response);
    if (!text)
        return Error{text.error()};
    ProjectListBuilder builder(limit);
    Json::sax_parse(text.value().cbegin(), text.value().cend(), &builder);
    if (builder.failure())
        return Error{*builder.failure()};
    ParsedProjectList parsed = builder.take();
    if (!parsed.reply.is_object())
        return Error{notAnObjectMessage()};
    return parsed;
}
