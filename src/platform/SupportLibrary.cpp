/*
 * Passes dialog requests on to the handler that modal() returns, so the same calls work whichever
 * handler is installed. The kind, flags and initial path arguments stop here and do not reach it.
 */
#include "platform/SupportLibrary.h"

#include <QList>

namespace q58 {

int32_t editSlotFormat(QWidget* owner, int16_t digitCount, int16_t& zeroMode, int16_t& shift,
                       int16_t& fillZero)
{
    // The handler edits a copy, so the caller's three values change only on a non-zero result.
    DigitDialogValues v{zeroMode, shift, fillZero};
    const int32_t r = modal().digitDialog(owner, digitCount, v);
    if (r != 0) {
        zeroMode = v.zeroMode;
        shift = v.shift;
        fillZero = v.fillZero;
    }
    return r;
}

void showTextBox(QWidget* owner, int32_t, const QString& text)
{
    modal().textBox(owner, text);
}

int32_t askForDate(QWidget* owner, SystemTime& date)
{
    return modal().dateDialog(owner, date);
}

int32_t askForColour(QWidget* owner, int32_t& colour, CustomColours& custom)
{
    return modal().colourDialog(owner, colour, custom);
}

QList<FileFilter> parseFilterList(const QByteArray& filter)
{
    QList<FileFilter> out;
    const QList<QByteArray> items = filter.split('\0');
    // Takes items in pairs: "Text\0*.txt\0\0" splits into Text, *.txt and two empty items, so one
    // filter comes out. A last item without a partner is dropped.
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        if (items[i].isEmpty()) break;
        out.append(FileFilter{QString::fromUtf8(items[i]), QString::fromUtf8(items[i + 1])});
    }
    return out;
}

QString askForFile(QWidget* owner, int32_t, const QByteArray& filter, const QString&, const QString& title)
{
    return modal().openFile(owner, parseFilterList(filter), title);
}

QString askForFolder(QWidget* owner, const QString& prompt)
{
    return modal().chooseFolder(owner, prompt);
}

} // namespace q58
