#pragma once
// One announcement spoken by two voices is played as one sound: the voices'
// WAV files (16-bit PCM mono, each at its own rate) joined in order at the
// highest of their rates, with a short pause between them.
#include <QByteArray>
#include <vector>

namespace q58 {

inline constexpr int kSpeechRunPauseMs = 250;

// The joined WAV file; empty when there is nothing to join or a part is not
// 16-bit PCM mono.
QByteArray joinMonoWaves(const std::vector<QByteArray>& waves, int pauseMs = kSpeechRunPauseMs);

} // namespace q58
