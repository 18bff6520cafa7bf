/*
 * Keeps the voice settings in the Speech group of an INI file. Loading falls back to the caller's
 * defaults item by item, so a partly filled file still gives a whole VoiceSettings; saving writes
 * all four items under the same keys.
 */
#include "app/SpeechSettingsStore.h"

#include "platform/core/IniEntries.h"

#include <QSettings>

namespace q58 {
namespace {

const QString kGroup = QStringLiteral("Speech");

int readInt(const QSettings& file, const QString& key, int fallback)
{
    // Text such as " 12 " gives 12; a missing key, empty text or "12a" leaves ok false and gives
    // the fallback.
    bool ok = false;
    const int value = file.value(key).toString().trimmed().toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

VoiceSettings loadSpeechSettings(const VoiceSettings& defaults, const QString& path)
{
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) return defaults;
    file.beginGroup(kGroup);
    // Starting from the defaults keeps their voice name when the file has no Voice key.
    VoiceSettings s = defaults;
    // A voice name holding a comma reads back as a list.
    const QVariant voice = file.value(QStringLiteral("Voice"));
    if (voice.typeId() == QMetaType::QStringList)
        s.voice = voice.toStringList().join(QLatin1Char(','));
    else if (voice.isValid())
        s.voice = voice.toString();
    s.speed = readInt(file, QStringLiteral("Speed"), defaults.speed);
    s.pitch = readInt(file, QStringLiteral("Pitch"), defaults.pitch);
    s.volume = readInt(file, QStringLiteral("Volume"), defaults.volume);
    return s;
}

bool saveSpeechSettings(const VoiceSettings& settings, const QString& path)
{
    // The entries carry the group in their keys, as in Speech/Speed, matching what beginGroup()
    // does for the load.
    const QString group = kGroup + QLatin1Char('/');
    return !writeIniEntries(path, {{group + QStringLiteral("Voice"), settings.voice},
                                   {group + QStringLiteral("Speed"), settings.speed},
                                   {group + QStringLiteral("Pitch"), settings.pitch},
                                   {group + QStringLiteral("Volume"), settings.volume}});
}

} // namespace q58
