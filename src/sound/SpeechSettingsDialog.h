#pragma once
// The voice settings dialog: voice, speed, pitch and volume.
#include "sound/SpeechSynth.h"

#include <QDialog>

class QComboBox;
class QSlider;

namespace q58 {

class SpeechSettingsDialog final : public QDialog
{
    Q_OBJECT
public:
    SpeechSettingsDialog(const QStringList& voices, const VoiceSettings& settings, const QString& title,
                         QWidget* owner);

    VoiceSettings settings() const;

private:
    QComboBox* m_voice;
    QSlider* m_speed;
    QSlider* m_pitch;
    QSlider* m_volume;
};

} // namespace q58
