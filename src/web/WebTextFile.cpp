/*
 * Keeps a file equal to the target's stop name, written once at construction and then on frame
 * changes that alter the name.
 */
#include "web/WebTextFile.h"

#include "web/core/WebEvents.h"

#include "platform/core/SafeWrite.h"

#include <cstdio>

namespace q58 {

WebTextFile::WebTextFile(RemoteTarget& target, QString path, QObject* parent)
    : QObject(parent), m_target(target), m_path(std::move(path))
{
    connect(&m_target, &RemoteTarget::frameChanged, this, &WebTextFile::follow);
    follow();
}

void WebTextFile::follow()
{
    const QByteArray text = obsText(m_target.state());
    // m_written starts empty, so m_first lets an empty name through the first time.
    if (!m_first && text == m_written) return;
    m_first = false;
    m_written = text;
    const bool was = m_ok;
    m_ok = !writeFileSafely(m_path, text);
    if (!m_ok && was) std::fprintf(stderr, "Q58: cannot write the stop name to %s\n", qPrintable(m_path));
}

} // namespace q58
