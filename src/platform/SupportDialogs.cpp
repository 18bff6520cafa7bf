/*
 * Builds and runs the Qt dialogs for digit settings, text, dates, colours, files and folders. Each
 * run function installs the Japanese Qt texts first, fills a dialog on the stack from the caller's
 * values, and blocks in exec(). The caller's values are written only after acceptance, so a cancel
 * leaves them as they were; the pickers that return a path give an empty string instead. Child
 * widgets belong to the dialog and go with it when the function returns.
 */
#include "platform/SupportDialogs.h"

#include "platform/Colour.h"

#include <QCalendarWidget>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>

namespace q58 {
namespace {

const QString kOk = QStringLiteral("OK");
const QString kCancel = QStringLiteral("キャンセル");

// Returns a button box owned by dlg and already wired to its accept and reject; the caller still
// has to put it into a layout. The object names let code find the buttons without relying on their
// captions.
QDialogButtonBox* okCancel(QDialog& dlg, bool withCancel = true)
{
    auto* box = new QDialogButtonBox(&dlg);
    box->addButton(kOk, QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("ok"));
    if (withCancel)
        box->addButton(kCancel, QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancel"));
    QObject::connect(box, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    return box;
}

void plainDialog(QDialog& dlg, const QString& title)
{
    dlg.setWindowTitle(title);
    dlg.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    dlg.setModal(true);
}

// The zero rules a digit knows, as the user reads them.
struct ZeroModeText
{
    // Stored as the combo item's data, so the choice is read back by this value and not by its
    // position in the list.
    int16_t mode;
    const char16_t* text;
};
constexpr ZeroModeText kZeroModes[] = {
    {0, u"0 と空欄は表示しない"},
    {1, u"0 と空欄は「0」を表示"},
    {2, u"0 は表示しない、-1 は「0」を表示"},
    {3, u"0、-1 と空欄は「0」を表示"},
};

} // namespace

void installQtTranslations()
{
    QCoreApplication* app = QCoreApplication::instance();
    const QString name = QStringLiteral("q58QtTranslations");
    // The named child of the application marks that this has run. Without an application object
    // there is nothing to attach to, so a later call can still do the work.
    if (!app || app->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly)) return;
    auto* tr = new QTranslator(app);
    // Named before loading, so a failed load also counts as done: the translator stays as a child,
    // is not installed, and later calls return early.
    tr->setObjectName(name);
    if (tr->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(tr);
}

int32_t runDigitDialog(QWidget* owner, int16_t digitCount, DigitDialogValues& values)
{
    installQtTranslations();
    QDialog dlg(owner);
    plainDialog(dlg, QStringLiteral("数字表示の設定"));
    auto* zeroMode = new QComboBox(&dlg);
    zeroMode->setObjectName(QStringLiteral("zeroMode"));
    for (const ZeroModeText& z : kZeroModes)
        zeroMode->addItem(QString::fromUtf16(z.text), int(z.mode));
    // A mode outside the table gets an entry of its own. A stored 7, for example, is added and
    // selected, so pressing OK without touching the list gives 7 back instead of one of the four
    // known modes.
    if (zeroMode->findData(int(values.zeroMode)) < 0)
        zeroMode->addItem(QStringLiteral("ゼロの置き換えをしない"), int(values.zeroMode));
    zeroMode->setCurrentIndex(zeroMode->findData(int(values.zeroMode)));

    // At least one place keeps both ranges valid. With digitCount 3 the shift runs 0 to 2 and the
    // zero fill 0 to 3; with 0 they run 0 to 0 and 0 to 1.
    const int places = std::max<int>(1, digitCount);
    auto* shift = new QSpinBox(&dlg);
    shift->setObjectName(QStringLiteral("shift"));
    shift->setRange(0, places - 1);
    shift->setSuffix(QStringLiteral(" 桁"));
    // The spin box clamps to its range, so a stored shift of 5 on a three-place digit shows as 2,
    // and OK writes 2 back.
    shift->setValue(values.shift);

    auto* fillZero = new QSpinBox(&dlg);
    fillZero->setObjectName(QStringLiteral("fillZero"));
    fillZero->setRange(0, places);
    fillZero->setSuffix(QStringLiteral(" 桁"));
    // Shown in place of the number at the minimum, so a fill of 0 reads as switched off.
    fillZero->setSpecialValueText(QStringLiteral("しない"));
    fillZero->setValue(values.fillZero);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("ゼロ表示(&Z):"), zeroMode);
    form->addRow(QStringLiteral("左へずらす(&S):"), shift);
    form->addRow(QStringLiteral("ゼロ詰め(&F):"), fillZero);
    auto* layout = new QVBoxLayout(&dlg);
    layout->addLayout(form);
    layout->addWidget(okCancel(dlg));

    // Returning before the assignments is what keeps the caller's values on cancel.
    if (dlg.exec() != QDialog::Accepted) return 0;
    values.zeroMode = int16_t(zeroMode->currentData().toInt());
    values.shift = int16_t(shift->value());
    values.fillZero = int16_t(fillZero->value());
    return 1;
}

void runTextBox(QWidget* owner, const QString& text)
{
    installQtTranslations();
    QDialog dlg(owner);
    plainDialog(dlg, kAppTitle);
    auto* label = new QLabel(text, &dlg);
    label->setObjectName(QStringLiteral("text"));
    // Keeps Qt from guessing rich text, so markup characters in the text appear literally.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMargin(8);
    auto* layout = new QVBoxLayout(&dlg);
    layout->addWidget(label);
    layout->addWidget(okCancel(dlg, false));
    dlg.exec();
}

int32_t runDateDialog(QWidget* owner, SystemTime& date)
{
    installQtTranslations();
    QDialog dlg(owner);
    plainDialog(dlg, QStringLiteral("日付の選択"));
    auto* calendar = new QCalendarWidget(&dlg);
    calendar->setObjectName(QStringLiteral("calendar"));
    calendar->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    calendar->setFirstDayOfWeek(Qt::Sunday);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // An impossible date, such as month 0 in a record not yet filled, makes the calendar open on
    // today.
    const QDate given(date.wYear, date.wMonth, date.wDay);
    calendar->setSelectedDate(given.isValid() ? given : QDate::currentDate());
    // Activating a day, for example by double-click, accepts the dialog without pressing OK.
    QObject::connect(calendar, &QCalendarWidget::activated, &dlg, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dlg);
    layout->addWidget(calendar);
    layout->addWidget(okCancel(dlg));

    if (dlg.exec() != QDialog::Accepted) return 0;
    const QDate chosen = calendar->selectedDate();
    date.wYear = uint16_t(chosen.year());
    date.wMonth = uint16_t(chosen.month());
    date.wDay = uint16_t(chosen.day());
    // Qt counts Monday as 1 to Sunday as 7, so 7 % 7 gives 0 and the other days keep their number.
    // The record's time fields are not touched.
    date.wDayOfWeek = uint16_t(chosen.dayOfWeek() % 7); // Sunday is 0
    return 1;
}

int32_t runColourDialog(QWidget* owner, int32_t& colour, CustomColours& custom)
{
    installQtTranslations();
    // Qt keeps one custom table for all its colour dialogs; it is seeded from
    // the caller's table each time.
    const int shown = std::min<int>(QColorDialog::customCount(), int(custom.size()));
    // Only entries that both tables have are copied. With 16 places in Qt's table and 17 in the
    // caller's, indexes 0 to 15 go across and custom[16] is left alone.
    for (int i = 0; i < shown; ++i)
        QColorDialog::setCustomColor(i, toQColor(custom[size_t(i)]));
    QColorDialog dlg(toQColor(colour), owner);
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    dlg.setWindowTitle(QStringLiteral("色の設定"));
    // On cancel Qt's shared table may hold edits, but the caller's does not, and the next call
    // seeds Qt's table again.
    if (dlg.exec() != QDialog::Accepted) return 0;
    colour = toBgr(dlg.selectedColor());
    for (int i = 0; i < shown; ++i)
        custom[size_t(i)] = toBgr(QColorDialog::customColor(i));
    return 1;
}

QStringList nameFilters(const QList<FileFilter>& filters)
{
    QStringList out;
    for (const FileFilter& f : filters) {
        const QString patterns = QString(f.pattern).replace(QLatin1Char(';'), QLatin1Char(' ')).simplified();
        const QString bracketed = QLatin1Char('(') + patterns + QLatin1Char(')');
        // The pattern as the caller wrote it, semicolons included, since a description may repeat
        // it in that form.
        const QString written = QLatin1Char('(') + f.pattern.trimmed() + QLatin1Char(')');
        // "Waveサウンド(*.wav)" already shows its pattern; Qt reads the last brackets.
        if (f.description.endsWith(bracketed) || f.description.endsWith(written))
            out << f.description.left(f.description.lastIndexOf(QLatin1Char('('))) + bracketed;
        else
            out << f.description + QLatin1Char(' ') + bracketed;
    }
    return out;
}

QString runOpenFile(QWidget* owner, const QList<FileFilter>& filters, const QString& title)
{
    installQtTranslations();
    QFileDialog dlg(owner, title);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList f = nameFilters(filters);
    if (!f.isEmpty()) dlg.setNameFilters(f);
    // The list is checked as well because constFirst() needs at least one element.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().constFirst();
}

QString runChooseFolder(QWidget* owner, const QString& prompt)
{
    installQtTranslations();
    QFileDialog dlg(owner, prompt);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    dlg.setFileMode(QFileDialog::Directory);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().constFirst();
}

} // namespace q58
