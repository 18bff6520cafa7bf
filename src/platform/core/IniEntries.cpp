#include "platform/core/IniEntries.h"

#include "platform/core/RegularFile.h"

#include <QSettings>
#include <QTemporaryDir>

namespace q58 {
namespace {

// Values read from a file are texts (or lists of them) whatever type they
// were set with, so they are compared as such.
QString asText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QChar(0x1F));
    return value.toString();
}

bool sameEntries(const QSettings& a, const QSettings& b)
{
    const QStringList keys = a.allKeys();
    if (keys != b.allKeys()) return false;
    for (const QString& key : keys) {
        if (asText(a.value(key)) != asText(b.value(key))) return false;
    }
    return true;
}

} // namespace

std::optional<WriteFailure> writeIniEntries(const QString& path, const IniEntries& entries)
{
    QByteArray before;
    auto read = readRegularFile(path);
    if (const auto* e = std::get_if<ReadFailure>(&read)) {
        // Only a missing file may start afresh: one that cannot be read is not overwritten.
        if (e->kind != ReadFailure::Kind::Missing) return WriteFailure{path, e->reason};
    } else {
        before = std::get<QByteArray>(read);
    }

    const QTemporaryDir scratch;
    if (!scratch.isValid())
        return WriteFailure{path, QStringLiteral("no scratch folder: ") + scratch.errorString()};
    const QString copy = scratch.filePath(QStringLiteral("copy.ini"));
    if (auto failed = writeFileSafely(copy, before)) return WriteFailure{path, failed->reason};
    QSettings settings(copy, QSettings::IniFormat);
    for (const auto& [key, value] : entries)
        settings.setValue(key, value);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return WriteFailure{path, QStringLiteral("cannot set the entries")};
    auto bytes = readRegularFile(copy);
    if (const auto* e = std::get_if<ReadFailure>(&bytes)) return WriteFailure{path, e->reason};
    // Read back under another name, so that QSettings parses the bytes
    // instead of answering from what it holds for the copy.
    const QString check = scratch.filePath(QStringLiteral("check.ini"));
    if (auto failed = writeFileSafely(check, std::get<QByteArray>(bytes)))
        return WriteFailure{path, failed->reason};
    if (!sameEntries(settings, QSettings(check, QSettings::IniFormat)))
        return WriteFailure{path, QStringLiteral("the entries did not read back as written")};
    return writeFileSafely(path, std::get<QByteArray>(bytes));
}

} // namespace q58
