/*
 * Plays a cue's sound by closing the cue's alias, choosing the player kind from the file's ending
 * and opening the file afresh, so no sound is left over from an earlier call.
 */
#include "sound/SoundCues.h"

#include "platform/AppPaths.h"
#include "platform/Waits.h"
#include "sound/SoundPlayer.h"

#include <QFileInfo>
#include <optional>

namespace q58 {
namespace {

std::optional<SoundKind> kindOf(const QString& file)
{
    // Only the last three characters count, in either case: "bell.wav" gives "WAV".
    const QString ext = file.right(3).toUpper().trimmed();
    if (ext == QLatin1String("WAV")) return SoundKind::WaveAudio;
    if (ext == QLatin1String("MID")) return SoundKind::Sequencer;
    return std::nullopt;
}

} // namespace

QString aliasSuffix(SoundCue cue)
{
    // The enum counts from 0 and the suffixes from 1, so RouteEntry gives "S1"; reordering
    // SoundCue would rename the aliases.
    return QStringLiteral("S") + QString::number(int(cue) + 1);
}

void playSoundFile(const QString& file, SoundCue cue, int16_t sync, int16_t waitAfterMs)
{
    if (file.isEmpty() || !QFileInfo(file).isFile()) return;
    const QString alias = exeBaseName() + aliasSuffix(cue);
    SoundPlayer& player = soundPlayer();
    player.close(alias);
    const std::optional<SoundKind> kind = kindOf(file);
    if (!kind) return;
    player.open(alias, file, *kind);
    if (sync != 0) {
        player.play(alias, true);
        blockingSleepMs(waitAfterMs);
    } else {
        player.stop(alias);
        player.play(alias, false);
        blockingSleepMs(0);
    }
}

void closeAllSounds()
{
    const QString base = exeBaseName();
    for (const SoundCue cue : kSoundCues)
        soundPlayer().close(base + aliasSuffix(cue));
}

} // namespace q58
