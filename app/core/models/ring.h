#pragma once

#include <QList>

#include <cstddef>
#include <optional>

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

    // The newest item; an empty ring and an absent newest sample read the same.
    std::optional<T> lastOrNull() const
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

// Rings of optional samples flatten the newest item: absent there reads as absent here.
template <typename T>
class Ring<std::optional<T>>
{
public:
    explicit Ring(qsizetype capacity) : m_capacity(capacity) {}

    qsizetype capacity() const { return m_capacity; }
    qsizetype size() const { return m_buffer.size(); }
    bool isEmpty() const { return m_buffer.isEmpty(); }

    void add(const std::optional<T> &item)
    {
        m_buffer.append(item);
        if (m_buffer.size() > m_capacity)
            m_buffer.removeFirst();
    }

    QList<std::optional<T>> items() const { return m_buffer; }
    QList<std::optional<T>> last() const { return m_buffer.mid(qMax<qsizetype>(0, m_buffer.size() - 2)); }

    std::optional<T> lastOrNull() const
    {
        if (m_buffer.isEmpty())
            return std::nullopt;
        return m_buffer.last();
    }

    void clear() { m_buffer.clear(); }

private:
    qsizetype m_capacity;
    QList<std::optional<T>> m_buffer;
};
