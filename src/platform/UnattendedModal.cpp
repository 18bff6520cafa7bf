#include "platform/UnattendedModal.h"

#include <cstdio>

namespace q58 {

UnattendedModal::UnattendedModal() : m_before(modal())
{
    setModalHandler(this);
}

UnattendedModal::~UnattendedModal()
{
    setModalHandler(&m_before);
}

MsgResult UnattendedModal::message(QWidget*, const MessageRequest& request)
{
    std::fprintf(stderr, "%s: %s\n", request.title.toLocal8Bit().constData(),
                 request.text.toLocal8Bit().constData());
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
