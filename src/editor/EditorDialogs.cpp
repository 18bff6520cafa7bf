/*
 * Builds two modal dialogs that only collect answers: how to fill a selection of fares, and which
 * trip of a feed to read. Neither one touches the route. The caller runs the dialog, goes on only
 * if it was accepted, and then reads the answers through the getters, which take them straight
 * from the widgets. The setters write to the same widgets, so a preset answer and a typed one are
 * read back alike.
 */
#include "editor/EditorDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace q58::editor {
namespace {

// The range is that of a signed 16-bit fare, so a caller can narrow the result to int16_t without
// loss. It must be set before the value: a new spin box stops at 99 and would cut the 180 of the
// base fare.
QSpinBox* fareBox(int value)
{
    auto* box = new QSpinBox;
    box->setRange(-32768, 32767);
    box->setValue(value);
    return box;
}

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

FillDialog::FillDialog(QWidget* parent)
    : QDialog(parent), m_mode(new QButtonGroup(this)), m_value(fareBox(0)), m_base(fareBox(180)),
      m_step(fareBox(20))
{
    setWindowTitle(QStringLiteral("塗りつぶし"));
    auto* plain = new QRadioButton(QStringLiteral("同じ値で塗りつぶす"));
    auto* stops = new QRadioButton(QStringLiteral("基本運賃 + 1停留所ごとの加算"));
    // The ids 0 and 1 are what byStops() and setChoice() go by, so the three places must change
    // together.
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
    // Checking one button is enough, because the group is exclusive and clears the other.
    m_mode->button(byStops ? 1 : 0)->setChecked(true);
    m_value->setValue(value);
    m_base->setValue(base);
    m_step->setValue(step);
}

TripDialog::TripDialog(const std::vector<gtfs::StopPattern>& patterns, QWidget* parent)
    : QDialog(parent), m_list(new QListWidget),
      m_group(new QCheckBox(QStringLiteral("運賃が同じ停留所は同じ整理券番号にする")))
{
    setWindowTitle(QStringLiteral("GTFS-JP の便を選ぶ"));
    // Rows are added in the order of patterns and the list is not sorted, so a row number is also
    // the index that chosen() returns.
    for (const gtfs::StopPattern& p : patterns)
        m_list->addItem(QStringLiteral("%1  %2  方向 %3  便 %4  %5 停留所  %6 → %7")
                            .arg(p.routeId, p.routeName,
                                 p.direction.isEmpty() ? QStringLiteral("-") : p.direction, p.tripId)
                            .arg(p.stopCount)
                            .arg(p.firstStop, p.lastStop));
    // OK without a click then takes the first pattern. With no patterns there is no current row
    // and chosen() gives -1.
    if (!patterns.empty()) m_list->setCurrentRow(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("読み込む便 (系統・方向・停留所の並び):")));
    layout->addWidget(m_list);
    layout->addWidget(m_group);
    layout->addWidget(okCancel(this));
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    resize(640, 360);
}

int TripDialog::chosen() const
{
    return m_list->currentRow();
}
void TripDialog::choose(int index)
{
    m_list->setCurrentRow(index);
}
bool TripDialog::group() const
{
    return m_group->isChecked();
}
void TripDialog::setGroup(bool group)
{
    m_group->setChecked(group);
}

} // namespace q58::editor
