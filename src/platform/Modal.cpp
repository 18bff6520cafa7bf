/*
 * Sends modal dialogs through one replaceable handler. Callers reach it through modal(), or
 * through messageBox(), which packs its arguments into a request first. The default handler builds
 * message boxes with Qt itself and passes the digit, text, date, colour, file and folder dialogs
 * on to the support functions. The handler in force is a plain global pointer without locking, so
 * it belongs to the GUI thread, as the dialogs do.
 */
#include "platform/Modal.h"

#include "platform/SupportDialogs.h"

#include <QDialog>
#include <QMessageBox>

namespace q58 {
namespace {

QMessageBox::Icon toQt(MsgIcon icon)
{
    // Without a default case, a compiler can warn when a new icon is not handled here.
    switch (icon) {
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Stop:
        return QMessageBox::Critical;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Holds no data of its own, so one static instance can serve every call, including a dialog opened
// while another is still running.
class RealModal final : public ModalHandler
{
public:
    MsgResult message(QWidget* owner, const MessageRequest& r) override
    {
        // Comes before the box is built, since its standard buttons look up their texts in the
        // translators installed by then.
        installQtTranslations();
        QMessageBox box(toQt(r.icon), r.title, r.text, QMessageBox::NoButton, owner);
        if (!r.details.isEmpty()) box.setDetailedText(r.details);
        switch (r.buttons) {
        case MsgButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MsgButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case MsgButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case MsgButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        }
        switch (box.exec()) {
        case QMessageBox::Yes:
            return MsgResult::Yes;
        case QMessageBox::No:
            return MsgResult::No;
        case QMessageBox::Cancel:
            return MsgResult::Cancel;
        default:
            // Ok arrives here, and so does a result that names no button. A Yes/No box offers no
            // Ok, so its caller gets No instead.
            return r.buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Ok;
        }
    }
    int32_t digitDialog(QWidget* owner, int16_t digitCount, DigitDialogValues& values) override
    {
        return runDigitDialog(owner, digitCount, values);
    }
    void textBox(QWidget* owner, const QString& text) override { runTextBox(owner, text); }
    int32_t dateDialog(QWidget* owner, SystemTime& date) override { return runDateDialog(owner, date); }
    int32_t colourDialog(QWidget* owner, int32_t& colour, CustomColours& custom) override
    {
        return runColourDialog(owner, colour, custom);
    }
    QString openFile(QWidget* owner, const QList<FileFilter>& filters, const QString& title) override
    {
        return runOpenFile(owner, filters, title);
    }
    QString chooseFolder(QWidget* owner, const QString& prompt) override
    {
        return runChooseFolder(owner, prompt);
    }
    int exec(QDialog& dialog) override
    {
        installQtTranslations();
        return dialog.exec();
    }
};

RealModal g_real;
// Never null: it starts at g_real, and setModalHandler() puts g_real back when given null, so
// modal() can dereference it unchecked.
ModalHandler* g_current = &g_real;

} // namespace

ModalHandler& modal()
{
    return *g_current;
}
// The handler must outlive its time in force, because only its address is kept; restore the
// default before destroying it.
void setModalHandler(ModalHandler* handler)
{
    g_current = handler ? handler : &g_real;
}

MsgResult messageBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
                     QWidget* owner)
{
    // The request's field order differs from this function's parameters: title comes second. The
    // empty details leave out the details button.
    return modal().message(owner, MessageRequest{text, title, buttons, icon, QString()});
}

} // namespace q58
