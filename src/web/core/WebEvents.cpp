/*
 * Formats states and picture parts as single-line payloads, and wraps them as events.
 */
#include "web/core/WebEvents.h"

#include <QJsonDocument>

namespace q58 {

QByteArray stateLine(const RemoteState& state)
{
    return QJsonDocument(toJson(state)).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray serverEvent(const char* name, const QByteArray& data)
{
    // A blank line ends the event, so data may hold no inner line break; stateLine's final one is
    // trimmed.
    return "event: " + QByteArray(name) + "\ndata: " + data.trimmed() + "\n\n";
}

QByteArray frameData(const QPoint& at, const QByteArray& png)
{
    return QByteArray::number(at.x()) + ' ' + QByteArray::number(at.y()) + ' ' + png.toBase64();
}

QByteArray obsText(const RemoteState& state)
{
    return state.stopName.toUtf8();
}

} // namespace q58
