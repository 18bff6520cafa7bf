#pragma once
// A modal handler for tests: records every request and answers from queues.
// Installed for its lifetime; an unexpected dialog fails loudly. Fakes nest:
// the newest alive answers.
#include "platform/Modal.h"

#include <QList>
#include <QString>
#include <deque>
#include <functional>

namespace q58::test {

class FakeModal final : public ModalHandler
{
public:
    FakeModal();
    ~FakeModal() override;

    // Answers, consumed in order. Message boxes without a queued answer get
    // Ok (or No for Yes/No boxes) and are still recorded.
    std::deque<MsgResult> messageAnswers;
    // Each dialog answer is a function that edits the values and returns the
    // result; an empty queue means "cancelled".
    std::deque<std::function<int32_t(DigitDialogValues&)>> digitAnswers;
    std::deque<std::function<int32_t(SystemTime&)>> dateAnswers;
    std::deque<std::function<int32_t(int32_t&, CustomColours&)>> colourAnswers;
    std::deque<QString> fileAnswers;
    std::deque<QString> folderAnswers;
    std::deque<std::function<int(QDialog&)>> execAnswers;
    // Run while a message box would show, before it is answered: what a
    // real box brings about meanwhile, such as taking the focus.
    std::function<void(const MessageRequest&)> whileMessageShows;

    struct FileRequest
    {
        QList<FileFilter> filters;
        QString title;
    };

    QList<MessageRequest> messages;
    QList<QString> textBoxes;
    QList<FileRequest> fileRequests;
    QList<QString> folderPrompts;
    int digitRequests = 0;
    int dateRequests = 0;
    int colourRequests = 0;
    int execRequests = 0;

    MsgResult message(QWidget* owner, const MessageRequest& request) override;
    int32_t digitDialog(QWidget* owner, int16_t digitCount, DigitDialogValues& values) override;
    void textBox(QWidget* owner, const QString& text) override;
    int32_t dateDialog(QWidget* owner, SystemTime& date) override;
    int32_t colourDialog(QWidget* owner, int32_t& colour, CustomColours& custom) override;
    QString openFile(QWidget* owner, const QList<FileFilter>& filters, const QString& title) override;
    QString chooseFolder(QWidget* owner, const QString& prompt) override;
    int exec(QDialog& dialog) override;
};

} // namespace q58::test
