#pragma once
// Modal interactions when nobody can answer (the run ended from outside, a
// remote call): each message goes to a sink (by default standard error),
// questions get their safe answer, dialogs and pickers are cancelled.
// Installed for as long as it lives, then the handler before it is back.
#include "platform/Modal.h"

#include <functional>

namespace q58 {

class UnattendedModal final : public ModalHandler
{
public:
    using MessageSink = std::function<void(const MessageRequest&)>;
    static void toStandardError(const MessageRequest& request);

    explicit UnattendedModal(MessageSink sink = toStandardError);
    ~UnattendedModal() override;
    UnattendedModal(const UnattendedModal&) = delete;
    UnattendedModal& operator=(const UnattendedModal&) = delete;

    MsgResult message(QWidget* owner, const MessageRequest& request) override;
    int32_t digitDialog(QWidget*, int16_t, DigitDialogValues&) override { return 0; }
    void textBox(QWidget*, const QString&) override {}
    int32_t dateDialog(QWidget*, SystemTime&) override { return 0; }
    int32_t colourDialog(QWidget*, int32_t&, CustomColours&) override { return 0; }
    QString openFile(QWidget*, const QList<FileFilter>&, const QString&) override { return {}; }
    QString chooseFolder(QWidget*, const QString&) override { return {}; }
    int exec(QDialog&) override { return 0; }

private:
    ModalHandler& m_before;
    MessageSink m_sink;
};

} // namespace q58
