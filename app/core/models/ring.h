#pragma once

#include <QList>

#include <optional>

namespace ring_detail {
// The newest item as an optional: a ring of optional samples flattens it, so an absent
// newest sample reads the same as an empty ring.
template <typename T>
struct Newest
{
    using Type = std::optional<T>;
};
template <typename T>
struct Newest<std::optional<T>>
{
    using Type = std::optional<T>;
};
} // namespace ring_detail

// A bounded first-in-first-out buffer of recent samples. After any operation it holds
// at most `capacity` items, oldest first; the oldest is dropped when a new one arrives.
template <typename T>
class Ring
{
public:
    explicit Ring(qsizetype capacity) : m_capacity(capacity) {}

    qsizetype capacity() const { return m_capacity; }
    qsizetype size() const { return m_buffer.size(); }
    bool isEmpty() const { return m_buffer.isEmpty(); }

    void add(const T &item)
    {
        m_buffer.append(item);
        if (m_buffer.size() > m_capacity)
            m_buffer.removeFirst();
    }

    // A snapshot, oldest first; later changes to the ring do not reach it.
    QList<T> items() const { return m_buffer; }

    // The newest two items, oldest of them first (all of them when there are fewer).
    QList<T> last() const { return m_buffer.mid(qMax<qsizetype>(0, m_buffer.size() - 2)); }

    // The newest item, or absent for an empty ring.
    typename ring_detail::Newest<T>::Type lastOrNull() const
    {
        if (m_buffer.isEmpty())
            return std::nullopt;
        return m_buffer.last();
    }

    void clear() { m_buffer.clear(); }

private:
    qsizetype m_capacity;
    QList<T> m_buffer;
};
