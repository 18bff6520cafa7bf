#pragma once
// The 45-stop route the stepping benchmarks run over, written as folder's
// fare data file "12.hy3".
#include "trip/core/FareFile.h"

#include <QDir>
#include <QFile>
#include <variant>
#include <vector>

namespace q58::bench {

// namePrefix goes in front of each name ("停留所N"), to make names that scroll.
inline bool writeStepRoute(const QString& folder, const QString& namePrefix = {})
{
    std::vector<FareRecord> records(45);
    for (int r = 0; r < 45; ++r) {
        records[size_t(r)].stopName = namePrefix + QStringLiteral("停留所%1").arg(r + 1);
        records[size_t(r)].ticketNumber = int16_t(r + 1);
        for (int c = 0; c < kFareCellCount; ++c)
            records[size_t(r)].cells[size_t(c)] = int16_t(100 + 10 * r + c);
    }
    QFile file(QDir(folder).filePath(QStringLiteral("12.hy3")));
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = std::get<QByteArray>(writeFareFile(records));
    return file.write(bytes) == bytes.size() && file.flush();
}

} // namespace q58::bench
