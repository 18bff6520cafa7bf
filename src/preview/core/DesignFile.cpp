/*
 * Joins the bounded file reader to the design parser, turning read failures into the same
 * DesignError that parsing gives, so callers handle one kind of refusal.
 */
#include "preview/core/DesignFile.h"

#include "platform/core/RegularFile.h"

namespace q58 {

DesignOrError readPluginDesign(const QString& path)
{
    const auto read = readRegularFile(path, kMaxDesignBytes);
    if (const auto* e = std::get_if<ReadFailure>(&read)) {
        // Only a missing file gets fixed wording; other failures keep the reader's own reason.
        const QString reason =
            e->kind == ReadFailure::Kind::Missing ? QStringLiteral("no such file") : e->reason;
        return DesignError{0, DesignFault::NotADesign, reason};
    }
    return parsePluginDesign(std::get<QByteArray>(read));
}

QString describeDesignError(const QString& file, const DesignError& error)
{
    if (error.line <= 0) return QStringLiteral("%1: %2").arg(file, error.reason);
    return QStringLiteral("%1:%2: %3").arg(file).arg(error.line).arg(error.reason);
}

} // namespace q58
