// Fare data files from outside: the parser must refuse or accept any bytes
// without a fault, and what it accepts must write back and read the same.
#include "trip/core/FareFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto parsed = q58::parseFareFile(bytes);
    const auto* contents = std::get_if<q58::FareFileContents>(&parsed);
    if (!contents) return 0;
    const auto written = q58::writeFareFile(contents->records);
    const auto* again = std::get_if<QByteArray>(&written);
    if (!again) std::abort();
    const auto reparsed = q58::parseFareFile(*again);
    const auto* back = std::get_if<q58::FareFileContents>(&reparsed);
    if (!back || back->records != contents->records) std::abort();
    return 0;
}
