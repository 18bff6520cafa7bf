#include "platform/SupportDialogs.h"

#include <QColorDialog>
#include <QDate>
#include <QFileDialog>
#include <QMessageBox>

// First, plain forms of the support dialogs; each gets its own look later.
namespace q58 {

int32_t runDigitDialog(QWidget*, int16_t, DigitDialogValues&) { return 0; }

void runTextBox(QWidget* owner, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, kAppTitle, text, QMessageBox::Ok, owner);
    box.exec();
}

int32_t runDateDialog(QWidget*, SystemTime&) { return 0; }

int32_t runColourDialog(QWidget* owner, int32_t& colour, CustomColours&)
{
    const QColor start(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    const QColor c = QColorDialog::getColor(start, owner);
    if (!c.isValid())
        return 0;
    colour = c.red() | (c.green() << 8) | (c.blue() << 16);
    return 1;
}

QString runOpenFile(QWidget* owner, const QList<FileFilter>& filters, const QString& title)
{
    QStringList f;
    for (const FileFilter& ff : filters)
        f << QStringLiteral("%1 (%2)").arg(ff.description, QString(ff.pattern).replace(QLatin1Char(';'), QLatin1Char(' ')));
    return QFileDialog::getOpenFileName(owner, title, QString(), f.join(QStringLiteral(";;")));
}

QString runChooseFolder(QWidget* owner, const QString& prompt)
{
    return QFileDialog::getExistingDirectory(owner, prompt);
}

} // namespace q58
