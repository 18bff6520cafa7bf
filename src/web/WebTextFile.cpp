#include "web/WebTextFile.h"

#include "web/core/WebEvents.h"

#include <QSaveFile>
#include <cstdio>

namespace q58 {
namespace {

// QSaveFile's commit does not see a short write in its own last flush.
bool writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

WebTextFile::WebTextFile(RemoteTarget& target, QString path, QObject* parent)
    : QObject(parent), m_target(target), m_path(std::move(path))
{
    connect(&m_target, &RemoteTarget::frameChanged, this, &WebTextFile::follow);
    follow();
}

void WebTextFile::follow()
{
    const QByteArray text = obsText(m_target.state());
    if (!m_first && text == m_written) return;
    m_first = false;
    m_written = text;
    const bool was = m_ok;
    m_ok = writeWhole(m_path, text);
    if (!m_ok && was) std::fprintf(stderr, "Q58: cannot write the stop name to %s\n", qPrintable(m_path));
}

} // namespace q58
