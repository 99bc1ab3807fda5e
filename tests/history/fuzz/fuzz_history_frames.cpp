// libFuzzer target for the history writer's input: whatever bytes arrive, the frame reader
// returns without crashing, every message it yields holds only statements of the table
// with values that suit them, and such a message encoded again reads back the same. Built
// by hand (see README.md beside it), not by CTest.
#include "core/history/history_sql.h"
#include "core/history/history_wire.h"

#include <cstddef>
#include <cstdint>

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
            if (copy.items[i].values != message.items[i].values)
                __builtin_trap();
    }
    return 0;
}
