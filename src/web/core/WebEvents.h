#pragma once
// What the server sends: the state as q58ctl prints it, and the events of
// /events (Server-Sent Events): one "state" per frame, and for the page the
// "frame" parts of the panel's picture that changed.
#include "remote/core/RemoteState.h"

#include <QByteArray>
#include <QRect>

namespace q58 {

// One line of compact JSON, as q58ctl status prints it.
QByteArray stateLine(const RemoteState& state);

// One event: its name and one line of data.
QByteArray serverEvent(const char* name, const QByteArray& data);

// A "frame" event's data: where the PNG goes on the panel, then the PNG in
// base64: "X Y BASE64".
QByteArray frameData(const QPoint& at, const QByteArray& png);

// The text of /obs.txt: the stop name as shown, without a line end.
QByteArray obsText(const RemoteState& state);

} // namespace q58
