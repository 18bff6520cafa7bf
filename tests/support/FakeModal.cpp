/*
 * Answers modal requests without showing anything. Most overrides note the request, then take the
 * front answer from their own queue, or return a default when it is empty; text boxes are only
 * noted. Construction and destruction keep a shared list of fakes and point the modal handler at
 * its last element.
 */
#include "FakeModal.h"

#include <QDialog>
#include <algorithm>
#include <vector>

namespace q58::test {
namespace {

// The fakes alive, newest last: the newest answers. A test's own fake
// stands in front of a fallback set up for the whole test case, and the
// fallback answers again once it is gone, in whatever order they end.
std::vector<FakeModal*>& living()
{
    static std::vector<FakeModal*> fakes;
    return fakes;
}

} // namespace

FakeModal::FakeModal()
{
    living().push_back(this);
    setModalHandler(this);
}
FakeModal::~FakeModal()
{
    std::vector<FakeModal*>& fakes = living();
    // Removes this fake by value, not from the end, because fakes may end in any order. If A is
    // older than B and ends first, B stays last and goes on answering.
    fakes.erase(std::remove(fakes.begin(), fakes.end(), this), fakes.end());
    setModalHandler(fakes.empty() ? nullptr : fakes.back());
}

MsgResult FakeModal::message(QWidget*, const MessageRequest& request)
{
    messages.append(request);
    // Runs before the queue is looked at, so the callback can still queue the answer to this very
    // box.
    if (whileMessageShows) whileMessageShows(request);
    if (!messageAnswers.empty()) {
        const MsgResult r = messageAnswers.front();
        messageAnswers.pop_front();
        return r;
    }
    return request.buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Ok;
}

int32_t FakeModal::digitDialog(QWidget*, int16_t, DigitDialogValues& values)
{
    ++digitRequests;
    if (digitAnswers.empty()) return 0;
    // The answer leaves the queue before it is called, so a dialog opened from inside it gets the
    // next answer and not the same one again. The other function queues follow the same order.
    auto f = std::move(digitAnswers.front());
    digitAnswers.pop_front();
    return f(values);
}

void FakeModal::textBox(QWidget*, const QString& text)
{
    textBoxes.append(text);
}

int32_t FakeModal::dateDialog(QWidget*, SystemTime& date)
{
    ++dateRequests;
    if (dateAnswers.empty()) return 0;
    auto f = std::move(dateAnswers.front());
    dateAnswers.pop_front();
    return f(date);
}

int32_t FakeModal::colourDialog(QWidget*, int32_t& colour, CustomColours& custom)
{
    ++colourRequests;
    if (colourAnswers.empty()) return 0;
    auto f = std::move(colourAnswers.front());
    colourAnswers.pop_front();
    return f(colour, custom);
}

QString FakeModal::openFile(QWidget*, const QList<FileFilter>& filters, const QString& title)
{
    fileRequests.append(FileRequest{filters, title});
    if (fileAnswers.empty()) return {};
    const QString r = fileAnswers.front();
    fileAnswers.pop_front();
    return r;
}

QString FakeModal::chooseFolder(QWidget*, const QString& prompt)
{
    folderPrompts.append(prompt);
    if (folderAnswers.empty()) return {};
    const QString r = folderAnswers.front();
    folderAnswers.pop_front();
    return r;
}

int FakeModal::exec(QDialog& dialog)
{
    ++execRequests;
    if (execAnswers.empty()) return QDialog::Rejected;
    auto f = std::move(execAnswers.front());
    execAnswers.pop_front();
    return f(dialog);
}

} // namespace q58::test
