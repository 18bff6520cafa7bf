#pragma once
// Files the editor tests put in place and read back.
#include "editor/core/RouteFiles.h"

#include <QFile>
#include <QTest>
#include <variant>

namespace q58::test {

// A route's fare data file as the editor writes it.
inline QByteArray bytesOf(const editor::Rows& rows)
{
    return std::get<QByteArray>(editor::fareFileBytes(rows));
}

// The file's bytes; empty when it cannot be read.
inline QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace q58::test
