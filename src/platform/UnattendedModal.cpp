/*
 * Answers modal requests without showing anything, passing messages to a sink and returning No or
 * Cancel where the box offers them.
 */
#include "platform/UnattendedModal.h"

#include <cstdio>
#include <utility>

namespace q58 {

void UnattendedModal::toStandardError(const MessageRequest& request)
{
    std::fprintf(stderr, "%s: %s\n", request.title.toLocal8Bit().constData(),
                 request.text.toLocal8Bit().constData());
}

// m_before is taken before the body installs this object. Nested instances must end in reverse
// order to restore correctly.
UnattendedModal::UnattendedModal(MessageSink sink) : m_before(modal()), m_sink(std::move(sink))
{
    setModalHandler(this);
}

UnattendedModal::~UnattendedModal()
{
    setModalHandler(&m_before);
}

MsgResult UnattendedModal::message(QWidget*, const MessageRequest& request)
{
    // An empty sink discards the message.
    if (m_sink) m_sink(request);
    switch (request.buttons) {
    case MsgButtons::Ok:
        return MsgResult::Ok;
    case MsgButtons::YesNo:
        return MsgResult::No;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
        break;
    }
    return MsgResult::Cancel;
}

} // namespace q58
