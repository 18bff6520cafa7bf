#pragma once
// The current stop name in a file, for a streaming program's text source
// that reads one: written whole (a reader never sees half a name) each
// time the name changes. UTF-8, which such programs read.
#include "remote/RemoteTarget.h"

#include <QString>

namespace q58 {

class WebTextFile final : public QObject
{
    Q_OBJECT
public:
    WebTextFile(RemoteTarget& target, QString path, QObject* parent = nullptr);

    // False when the last write failed (a message has been printed).
    bool ok() const { return m_ok; }

private:
    void follow();

    RemoteTarget& m_target;
    QString m_path;
    QByteArray m_written;
    bool m_first = true;
    bool m_ok = true;
};

} // namespace q58
