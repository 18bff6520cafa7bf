/*
 * Hands out the installed player when there is one, otherwise the mixer player, created on first
 * use.
 */
#include "sound/SoundPlayer.h"

#include "sound/MixerPlayer.h"

namespace q58 {
namespace {
SoundPlayer* g_installed = nullptr;
} // namespace

SoundPlayer& soundPlayer()
{
    if (g_installed) return *g_installed;
    return mixerPlayer();
}

void setSoundPlayer(SoundPlayer* player)
{
    g_installed = player;
}

} // namespace q58
