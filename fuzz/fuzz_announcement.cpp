// Announcement files from outside: any bytes are read or refused without a
// fault, within the caps, with counts that agree with each other; what was
// read writes back as quoted lines and reads the same.
#include "platform/core/ShiftJis.h"
#include "sound/core/AnnouncementFile.h"

#include <cstdint>
#include <cstdlib>

using namespace q58;

namespace {

void check(bool condition)
{
    if (!condition) std::abort();
}

QString quoted(const QString& text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const AnnouncementFile f = parseAnnouncementFile(bytes);
    check(f.error != AnnouncementError::NoFile);
    check(f.lineCount >= 0 && f.lineCount <= kMaxAnnouncementLines);
    check(f.entries.size() <= f.lineCount);
    if (f.ok()) {
        check(f.lineCount > 0 && f.entries.size() == f.lineCount);
    } else if (f.error == AnnouncementError::Empty || f.error == AnnouncementError::TooLarge) {
        check(f.errorLine == 0 && f.entries.isEmpty());
    } else {
        check(f.errorLine == f.entries.size() + 1 && f.errorLine <= f.lineCount);
    }
    if (!f.ok()) return 0;

    QString text;
    for (const AnnouncementEntry& e : f.entries)
        text += quoted(e.text) + QStringLiteral(",%1,%2\r\n").arg(e.stepFlag).arg(e.soundFlag);
    const std::optional<QByteArray> written = sjis::encode(text);
    check(written.has_value());
    if (written->size() > kMaxAnnouncementFileBytes) return 0;
    const AnnouncementFile again = parseAnnouncementFile(*written);
    check(again.ok() && again.entries == f.entries);
    return 0;
}
