/*
 * Builds the readable form of a fault, adding each part of the place only when it is set; without
 * any place, the message stands alone.
 */
#include "gtfs/core/FeedError.h"

namespace q58::gtfs {

QString FeedError::text() const
{
    QString where = file;
    if (line > 0) where += QStringLiteral(": line %1").arg(line);
    if (column > 0) {
        where += QStringLiteral(", column %1").arg(column);
        if (!columnName.isEmpty()) where += QStringLiteral(" (%1)").arg(columnName);
    }
    return where.isEmpty() ? message : where + QStringLiteral(": ") + message;
}

} // namespace q58::gtfs
