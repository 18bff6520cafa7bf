#pragma once
// The one seam for every modal interaction: message boxes and the support
// library's dialogs and pickers. The program uses the real dialogs; tests
// install a handler that answers them, so no dialog ever blocks a test.
#include <QString>
#include <array>
#include <cstdint>

class QWidget;
class QDialog;

namespace q58 {

inline const QString kAppTitle = QStringLiteral("カルノアDez4");

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Question, Stop, Exclamation, Information };
enum class MsgResult { Ok, Cancel, Yes, No };

struct MessageRequest
{
    QString text;
    QString title = kAppTitle; // boxes that give no title carry the application's
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    QString details; // behind the box's details button; none when empty
};

// The digit settings edited by the digit dialog (zero mode, shift, fill zero).
struct DigitDialogValues
{
    int16_t zeroMode = 0;
    int16_t shift = 0;
    int16_t fillZero = 0;
};

// SYSTEMTIME-shaped date record.
struct SystemTime
{
    uint16_t wYear = 0, wMonth = 0, wDayOfWeek = 0, wDay = 0;
    uint16_t wHour = 0, wMinute = 0, wSecond = 0, wMilliseconds = 0;
};

using CustomColours = std::array<int32_t, 17>; // 0xBBGGRR each

struct FileFilter
{
    QString description;
    QString pattern; // "*.wav;*.mid"
};

class ModalHandler
{
public:
    virtual ~ModalHandler() = default;

    virtual MsgResult message(QWidget* owner, const MessageRequest& request) = 0;
    // Returns non-zero when accepted; then values holds the choice.
    virtual int32_t digitDialog(QWidget* owner, int16_t digitCount, DigitDialogValues& values) = 0;
    virtual void textBox(QWidget* owner, const QString& text) = 0;
    // Returns non-zero when a date was chosen into date.
    virtual int32_t dateDialog(QWidget* owner, SystemTime& date) = 0;
    // Returns non-zero when a colour was chosen into colour.
    virtual int32_t colourDialog(QWidget* owner, int32_t& colour, CustomColours& custom) = 0;
    // The chosen path; empty when cancelled.
    virtual QString openFile(QWidget* owner, const QList<FileFilter>& filters, const QString& title) = 0;
    virtual QString chooseFolder(QWidget* owner, const QString& prompt) = 0;
    // Any other modal dialog of ours (options, voice settings): returns its result code.
    virtual int exec(QDialog& dialog) = 0;
};

// The handler in force. Defaults to the real dialogs.
ModalHandler& modal();
// Installs a handler (not owned); nullptr restores the real dialogs.
void setModalHandler(ModalHandler* handler);

// Shortcut for the common case.
MsgResult messageBox(const QString& text, MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None,
                     const QString& title = kAppTitle, QWidget* owner = nullptr);

} // namespace q58
