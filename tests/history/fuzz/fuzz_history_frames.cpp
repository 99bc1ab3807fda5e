// libFuzzer target for the history writer's input: whatever bytes arrive, the frame reader
// returns without crashing, every message it yields holds only statements of the table
// with values that suit them, and such a message encoded again reads back the same. Built
// by hand (see README.md beside it), not by CTest.
#include "core/history/history_sql.h"
#include "core/history/history_wire.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// The same value after a trip through the wire: same type, same nullness, equal, where a
// real that is not a number (which equals nothing, itself included) matches another.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.metaType() != b.metaType() || a.isNull() != b.isNull())
        return false;
    if (a.typeId() == QMetaType::Double && std::isnan(a.toDouble()) && std::isnan(b.toDouble()))
        return true;
    return a == b;
}

bool sameValues(const QVariantList &a, const QVariantList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!sameValue(a[i], b[i]))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    history_wire::FrameReader reader;
    reader.append(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    history_wire::Message message;
    while (reader.next(&message) == history_wire::FrameReader::Next::message) {
        for (const history_sql::Item &item : message.items)
            if (!history_sql::fits(item))
                __builtin_trap();
        history_wire::FrameReader again;
        again.append(history_wire::encode(message));
        history_wire::Message copy;
        if (again.next(&copy) != history_wire::FrameReader::Next::message || copy.kind != message.kind
            || copy.sequence != message.sequence || copy.items.size() != message.items.size()
            || copy.text != message.text)
            __builtin_trap();
        for (std::size_t i = 0; i < copy.items.size(); ++i)
            if (!sameValues(copy.items[i].values, message.items[i].values))
                __builtin_trap();
    }
    return 0;
}
