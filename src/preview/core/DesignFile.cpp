#include "preview/core/DesignFile.h"

#include <QFile>
#include <QFileInfo>

namespace q58 {

DesignOrError readPluginDesign(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) return DesignError{0, DesignFault::NotADesign, QStringLiteral("no such file")};
    if (!info.isFile()) return DesignError{0, DesignFault::NotADesign, QStringLiteral("not a regular file")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return DesignError{0, DesignFault::NotADesign, file.errorString()};
    const QByteArray bytes = file.read(kMaxDesignBytes + 1);
    // A failed read can return few or no bytes, which the parser would report as a fault of the
    // content.
    if (file.error() != QFileDevice::NoError)
        return DesignError{0, DesignFault::NotADesign, file.errorString()};
    return parsePluginDesign(bytes);
}

QString describeDesignError(const QString& file, const DesignError& error)
{
    if (error.line <= 0) return QStringLiteral("%1: %2").arg(file, error.reason);
    return QStringLiteral("%1:%2: %3").arg(file).arg(error.line).arg(error.reason);
}

} // namespace q58
