/*
 * Builds the editor's two input dialogs and hands back what was entered through plain getters. OK
 * and Cancel only close a dialog with a result; nothing is filled, read from a feed or written
 * here, so the caller acts on the getters afterwards. In the trip dialog each list row carries the
 * index of its pattern, and filtering hides rows instead of removing them, so these indexes stay
 * valid. The route field governs the rest of the target: while it is empty, the folder and
 * announcement file inputs are disabled.
 */
#include "editor/EditorDialogs.h"

#include "platform/Modal.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace q58::editor {
namespace {

// Limits a fare to the signed 16-bit range; QSpinBox pulls values outside it to the nearest end,
// so 40000 becomes 32767. The box has no parent until a layout of the dialog takes it over.
QSpinBox* fareBox(int value)
{
    auto* box = new QSpinBox;
    // The range must be set before the value: a new spin box only goes up to 99 and would cut the
    // starting fare of 180 to that.
    box->setRange(-32768, 32767);
    box->setValue(value);
    return box;
}

// The box is returned without a parent, so the caller has to add it to the dialog's layout, which
// then owns it.
QDialogButtonBox* okCancel(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

// The button group is given the dialog as parent because it is not a widget and no layout would
// adopt it. All three number boxes stay enabled in both modes, so callers check byStops() before
// deciding which numbers apply.
FillDialog::FillDialog(QWidget* parent)
    : QDialog(parent), m_mode(new QButtonGroup(this)), m_value(fareBox(0)), m_base(fareBox(180)),
      m_step(fareBox(20))
{
    setWindowTitle(QStringLiteral("塗りつぶし"));
    auto* plain = new QRadioButton(QStringLiteral("同じ値で塗りつぶす"));
    auto* stops = new QRadioButton(QStringLiteral("基本運賃 + 1停留所ごとの加算"));
    // These ids are what byStops() and setChoice() go by; change them together.
    m_mode->addButton(plain, 0);
    m_mode->addButton(stops, 1);
    plain->setChecked(true);

    auto* form = new QFormLayout;
    form->addRow(plain);
    form->addRow(QStringLiteral("値:"), m_value);
    form->addRow(stops);
    form->addRow(QStringLiteral("基本運賃 (次の停留所まで):"), m_base);
    form->addRow(QStringLiteral("1停留所ごとの加算:"), m_step);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancel(this));
}

bool FillDialog::byStops() const
{
    return m_mode->checkedId() == 1;
}
int FillDialog::value() const
{
    return m_value->value();
}
int FillDialog::base() const
{
    return m_base->value();
}
int FillDialog::step() const
{
    return m_step->value();
}

void FillDialog::setChoice(bool byStops, int value, int base, int step)
{
    // The group is exclusive, so checking one button clears the other.
    m_mode->button(byStops ? 1 : 0)->setChecked(true);
    m_value->setValue(value);
    m_base->setValue(base);
    m_step->setValue(step);
}

TripDialog::TripDialog(const std::vector<gtfs::StopPattern>& patterns, const QString& folder, QWidget* parent)
    : QDialog(parent), m_filter(new QLineEdit), m_list(new QListWidget),
      m_group(new QCheckBox(QStringLiteral("運賃が同じ停留所は同じ整理券番号にする"))),
      m_route(new QLineEdit), m_folder(new QLineEdit(folder)),
      m_tape(new QCheckBox(QStringLiteral("案内ファイル (系統番号tp.csv) も書き出す")))
{
    setWindowTitle(QStringLiteral("GTFS-JP の便を選ぶ"));
    for (size_t i = 0; i < patterns.size(); ++i) {
        const gtfs::StopPattern& p = patterns[i];
        auto* item =
            new QListWidgetItem(QStringLiteral("%1  %2  方向 %3  便 %4  %5 停留所  %6 → %7")
                                    .arg(p.routeId, p.routeName,
                                         p.direction.isEmpty() ? QStringLiteral("-") : p.direction, p.tripId)
                                    .arg(p.stopCount)
                                    .arg(p.firstStop, p.lastStop),
                                m_list);
        // The position in the patterns passed in, not the row, is what chosen() and listed()
        // report. The caller needs the same vector, in the same order, to look the pattern up.
        item->setData(Qt::UserRole, int(i));
        item->setToolTip(item->text());
    }
    // A preselected first row lets OK work at once; with no patterns there is no current row and
    // chosen() gives -1.
    if (!patterns.empty()) m_list->setCurrentRow(0);
    m_filter->setPlaceholderText(QStringLiteral("絞り込み (系統・便・停留所名など)"));
    m_filter->setClearButtonEnabled(true);
    connect(m_filter, &QLineEdit::textChanged, this, &TripDialog::setFilter);

    // Five digits at most: the routes the emulator can select.
    m_route->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), m_route));
    m_route->setPlaceholderText(QStringLiteral("空欄なら無題の新規データ"));
    auto* browse = new QPushButton(QStringLiteral("参照..."));
    connect(browse, &QPushButton::clicked, this, &TripDialog::chooseFolder);
    auto* folderLine = new QHBoxLayout;
    folderLine->addWidget(m_folder, 1);
    folderLine->addWidget(browse);
    const auto follow = [this, browse] {
        const bool toFiles = !m_route->text().isEmpty();
        m_folder->setEnabled(toFiles);
        browse->setEnabled(toFiles);
        m_tape->setEnabled(toFiles);
    };
    connect(m_route, &QLineEdit::textChanged, this, follow);
    // The connection reacts only to later changes, so the starting state with an empty route is
    // set by this call.
    follow();
    auto* target = new QFormLayout;
    target->addRow(QStringLiteral("系統番号 (0～99999):"), m_route);
    target->addRow(QStringLiteral("書き出すフォルダー:"), folderLine);
    target->addRow(m_tape);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("読み込む便 (系統・方向・停留所の並び):")));
    layout->addWidget(m_filter);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_group);
    layout->addLayout(target);
    layout->addWidget(okCancel(this));
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // Room for a whole line where the screen has it; the tooltip shows it
    // where it has not.
    const int wanted = m_list->sizeHintForColumn(0) + 64;
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1280, 1024);
    // The inner maximum keeps the upper bound from falling below 720, as std::clamp requires. On a
    // screen 1920 wide the limit is 1728; on one 640 wide it would be 576, so the width stays 720.
    resize(std::clamp(wanted, 720, std::max(720, screen.width() * 9 / 10)),
           std::min(620, screen.height() * 9 / 10));
}

int TripDialog::chosen() const
{
    const QListWidgetItem* item = m_list->currentItem();
    // When the filter hides every row there is no current item, and choose() can make a hidden row
    // current; both give -1.
    return item && !item->isHidden() ? item->data(Qt::UserRole).toInt() : -1;
}
void TripDialog::choose(int index)
{
    for (int i = 0; i < m_list->count(); ++i) {
        // Compares the stored pattern index. An unknown index leaves the current row as it was.
        if (m_list->item(i)->data(Qt::UserRole).toInt() == index) m_list->setCurrentRow(i);
    }
}
void TripDialog::setFilter(const QString& text)
{
    // Called directly, this puts the text in the field, whose signal calls the method again; by
    // then the texts are equal, so it goes no deeper.
    if (m_filter->text() != text) m_filter->setText(text); // comes back here once
    QListWidgetItem* first = nullptr;
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        // An empty or blank filter shows all rows, since every text contains the empty string.
        item->setHidden(!item->text().contains(text.trimmed(), Qt::CaseInsensitive));
        if (!item->isHidden() && !first) first = item;
    }
    // A current row that is still visible is kept. Otherwise the first visible row takes over, or
    // none when nothing matches.
    if (!m_list->currentItem() || m_list->currentItem()->isHidden()) m_list->setCurrentItem(first);
}
std::vector<int> TripDialog::listed() const
{
    std::vector<int> out;
    for (int i = 0; i < m_list->count(); ++i) {
        if (!m_list->item(i)->isHidden()) out.push_back(m_list->item(i)->data(Qt::UserRole).toInt());
    }
    return out;
}
bool TripDialog::group() const
{
    return m_group->isChecked();
}
void TripDialog::setGroup(bool group)
{
    m_group->setChecked(group);
}
QString TripDialog::routeDigits() const
{
    return m_route->text();
}
QString TripDialog::folder() const
{
    return m_folder->text().trimmed();
}
bool TripDialog::writeTape() const
{
    // The check mark survives while the box is disabled, so the route is tested too.
    return !m_route->text().isEmpty() && m_tape->isChecked();
}
void TripDialog::setTarget(const QString& routeDigits, const QString& folder, bool tape)
{
    // Setting the route emits textChanged, which updates the enabled inputs. The validator
    // restrains typing only, so routeDigits must already be at most five digits.
    m_route->setText(routeDigits);
    m_folder->setText(folder);
    m_tape->setChecked(tape);
}
void TripDialog::chooseFolder()
{
    const QString chosen = modal().chooseFolder(this, QStringLiteral("書き出すフォルダーを選んでください"));
    // An empty answer keeps the folder entered before.
    if (!chosen.isEmpty()) m_folder->setText(chosen);
}

} // namespace q58::editor
