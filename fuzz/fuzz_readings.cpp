// Reading tables from outside: any bytes are read without a fault, within
// the caps; what was taken applies to any text (the rest of the input) and
// to the Japanese and English runs made from it.
#include "sound/core/ReadingTable.h"
#include "sound/core/SpeechRuns.h"

#include <cstdint>
#include <cstdlib>

using namespace q58;

namespace {

void check(bool condition)
{
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = bytes.indexOf('\0');
    const QByteArray file = split < 0 ? bytes : bytes.left(split);
    const ReadingTableRead r = parseReadingTable(file);
    check(r.table.size() <= kMaxReadingTableLines);
    check(r.warnings.size() <= kMaxReadingTableLines + 1);
    const QString text = QString::fromUtf8(split < 0 ? file : bytes.mid(split + 1));
    const QString spoken = r.table.apply(text);
    if (r.table.isEmpty()) check(spoken == text);
    for (const SpeechRun& run : speechRuns(spoken)) {
        check(!run.text.isEmpty());
        check(run.text == run.text.trimmed());
    }
    return 0;
}
