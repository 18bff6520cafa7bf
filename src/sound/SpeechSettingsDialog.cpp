/*
 * Lets the user edit a copy of the voice settings. The constructor fills a combo box and three
 * sliders from the settings it is given, and settings() reads them back. Nothing is applied here:
 * OK and Cancel only set the dialog's result, and the caller decides whether to use the values.
 */
#include "sound/SpeechSettingsDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace q58 {
namespace {

QSlider* slider(int min, int max, int value, QWidget* parent)
{
    // The range must come before the value: a new QSlider spans 0 to 99, so a speed of 150 set
    // first would be clamped to 99.
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setRange(min, max);
    s->setValue(value);
    return s;
}

// A slider with its value shown beside it.
QWidget* withValue(QSlider* s, const QString& unit, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(box);
    label->setMinimumWidth(48);
    // Captures by value, because the connection goes on using the label pointer and unit after
    // this function has returned.
    auto show = [label, unit](int v) { label->setText(QString::number(v) + unit); };
    // The slider got its value before the connection existed, so the first text is set by hand.
    show(s->value());
    QObject::connect(s, &QSlider::valueChanged, label, show);
    // Adding the slider to the row makes box its parent; the dialog's own pointer to it stays
    // valid.
    row->addWidget(s);
    row->addWidget(label);
    return box;
}

} // namespace

SpeechSettingsDialog::SpeechSettingsDialog(const QStringList& voices, const VoiceSettings& settings,
                                           const QString& title, QWidget* owner)
    : QDialog(owner)
{
    setWindowTitle(title);
    auto* form = new QFormLayout(this);
    m_voice = new QComboBox(this);
    m_voice->setObjectName(QStringLiteral("voice"));
    m_voice->addItems(voices);
    // indexOf() gives -1 for a voice that is not in the list, and qMax turns that into the first
    // entry.
    m_voice->setCurrentIndex(qMax(0, voices.indexOf(settings.voice)));
    m_speed = slider(50, 200, settings.speed, this);
    m_speed->setObjectName(QStringLiteral("speed"));
    m_pitch = slider(-12, 12, settings.pitch, this);
    m_pitch->setObjectName(QStringLiteral("pitch"));
    m_volume = slider(0, 100, settings.volume, this);
    m_volume->setObjectName(QStringLiteral("volume"));
    form->addRow(QStringLiteral("声："), m_voice);
    form->addRow(QStringLiteral("速さ："), withValue(m_speed, QStringLiteral("%"), this));
    form->addRow(QStringLiteral("高さ："), withValue(m_pitch, QString(), this));
    form->addRow(QStringLiteral("音量："), withValue(m_volume, QStringLiteral("%"), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

VoiceSettings SpeechSettingsDialog::settings() const
{
    VoiceSettings s;
    s.voice = m_voice->currentText();
    s.speed = m_speed->value();
    s.pitch = m_pitch->value();
    s.volume = m_volume->value();
    return s;
}

} // namespace q58
