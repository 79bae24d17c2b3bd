#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

// The characters of two separate pieces of text, one after the other, without copying them:
// a forward iterator over `head` and then `tail`, for a parser that takes a pair of iterators.
class JoinedText {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    JoinedText() = default;

    static JoinedText begin(std::string_view head, std::string_view tail);
    static JoinedText end(std::string_view head, std::string_view tail);

    reference operator*() const { return *m_at; }
    JoinedText& operator++()
    {
        if (++m_at == m_headEnd && !m_inTail) {
            m_at = m_tail;
            m_inTail = true;
        }
        return *this;
    }
    JoinedText operator++(int)
    {
        JoinedText before = *this;
        ++*this;
        return before;
    }
    // Which piece a position lies in counts too: the two pieces may sit next to each other.
    bool operator==(const JoinedText& other) const { return m_at == other.m_at && m_inTail == other.m_inTail; }

private:
    JoinedText(const char* at, std::string_view head, std::string_view tail, bool inTail)
        : m_at(at), m_headEnd(head.data() + head.size()), m_tail(tail.data()), m_inTail(inTail)
    {
    }

    const char* m_at = nullptr;
    const char* m_headEnd = nullptr;
    const char* m_tail = nullptr;
    bool m_inTail = false;
};
