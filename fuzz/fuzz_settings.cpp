// The settings file reader over arbitrary bytes: it must never crash, never
// claim more bytes than it got, and whatever it read must come back
// unchanged through the writer.
#include "settings/core/IniLayout.h"

#include <cstdint>
#include <cstdlib>

using namespace q58;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const IniReadResult r = readSettings(bytes, AppSettings{});
    if (r.bytesUsed > bytes.size() || r.itemsRead < 0 || r.itemsRead > kIniItemCount) std::abort();
    if ((r.stop == IniReadStop::Complete) != (r.itemsRead == kIniItemCount)) std::abort();
    (void)firstRefusedItem(r.settings);

    const QByteArray saved = writeSettings(r.settings);
    const IniReadResult again = readSettings(saved, AppSettings{});
    AppSettings expected = r.settings;
    expected.slotCount = kSlotCount; // always saved as 40
    if (again.stop != IniReadStop::Complete || again.bytesUsed != saved.size() ||
        !(again.settings == expected))
        std::abort();
    if (writeSettings(again.settings) != saved) std::abort();
    return 0;
}
