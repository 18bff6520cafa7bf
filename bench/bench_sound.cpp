// Latency of the operator sounds and of speech: from the call to the first
// mixed buffer holding the new sound that the mixer hands the audio device.
// Runs on SDL's dummy driver unless SDL_AUDIODRIVER says otherwise.
#include "platform/AppPaths.h"
#include "platform/core/ShiftJis.h"
#include "sound/AnnouncementTape.h"
#include "sound/AudioDevice.h"
#include "sound/MidiRenderer.h"
#include "sound/SoundCues.h"
#include "sound/SpeechSynth.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace q58;
using Clock = std::chrono::steady_clock;

namespace {

// The benchmarks write their own sound and announcement files into one temporary directory, which
// is made on first use and lasts until the process exits. Each measurement arms the probe, notes
// the time, starts a sound or an announcement, and polls until the probe reports the first sample.
// Between measurements the old sound is stopped, so that it cannot be taken for the new one. The
// probe is shared by the whole process, so only one sound can be measured at a time.
QTemporaryDir& scratch()
{
    static QTemporaryDir d;
    return d;
}

// Replaces a file of the same name. A failed open or a short write aborts the run, as timing a
// damaged file would mean nothing.
QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = scratch().filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) std::abort();
    return path;
}

// Makes 33,075 samples, 1.5 s at 22,050 Hz. The pitch drops at 0.45 s while the level decays from
// 9000, well inside the 16-bit range.
QByteArray chime()
{
    constexpr int rate = 22050;
    std::vector<short> s(rate * 3 / 2);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        s[i] = short(9000 * std::exp(-3 * t) * std::sin(2 * M_PI * (t < 0.45 ? 784.0 : 622.3) * t));
    }
    return monoWave(s.data(), qsizetype(s.size()), rate);
}

// Writes a MIDI variable-length number, seven bits a byte, highest group first, with the top bit
// set on all but the last byte. 480 becomes 83 60; zero still gives one byte, 00.
void vlq(QByteArray& out, quint32 v)
{
    QByteArray b(1, char(v & 0x7F));
    while (v >>= 7)
        b.prepend(char((v & 0x7F) | 0x80));
    out += b;
}

// Ten seconds at 120 bpm: twenty beats of three-note chords on a piano.
QByteArray tenSecondMidi()
{
    // Delta time 0, then program 0 on channel 0, the piano.
    QByteArray track = QByteArray::fromHex("00c000");
    const int roots[] = {60, 65, 67, 60};
    for (int beat = 0; beat < 20; ++beat) {
        // The root changes every five beats: beats 0 to 4 use 60, 5 to 9 use 65, 10 to 14 use 67
        // and 15 to 19 use 60 again.
        const int root = roots[(beat / 5) % 4];
        for (const int k : {root, root + 4, root + 7}) {
            vlq(track, 0);
            track += char(0x90);
            track += char(k);
            track += char(90);
        }
        for (int i = 0; i < 3; ++i) {
            // Only the first note-off waits, for 480 ticks or one beat; the other two follow at
            // delta 0, so the chord ends together.
            vlq(track, i == 0 ? 480 : 0);
            track += char(0x80);
            track += char(i == 0 ? root : root + (i == 1 ? 4 : 7));
            track += char(0);
        }
    }
    track += QByteArray::fromHex("00ff2f00");
    // Header of six bytes: format 0, one track, 0x01e0 = 480 ticks a beat. With no tempo event,
    // MIDI's default of 120 bpm applies, so twenty beats last ten seconds.
    QByteArray out = QByteArray::fromHex("4d546864000000060000000101e0") + "MTrk";
    const quint32 n = quint32(track.size());
    // The track length goes out high byte first: 507 bytes are written as 00 00 01 FB.
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char(n >> shift);
    return out + track;
}

// Seconds from start until the probe saw the sound, or a negative value.
double waitFirstSample(Clock::time_point start)
{
    const auto limit = start + std::chrono::seconds(5);
    while (Clock::now() < limit) {
        // The result uses the time the probe recorded, not the time of this check, so the 100 µs
        // polling step adds nothing to it.
        if (const auto t = audio::firstSampleTime()) return std::chrono::duration<double>(*t - start).count();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return -1;
}

// Shared by the WAV and MIDI benchmarks. fileFor receives the iteration number from 0 up and runs
// before the clock starts, so choosing a file is not timed.
void timePlay(benchmark::State& state, const std::function<QString(int)>& fileFor)
{
    if (!audio::available()) {
        state.SkipWithError("no audio device");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        const QString file = fileFor(i++);
        // Armed before the call, or a sound that starts quickly could pass unseen.
        audio::armFirstSampleProbe();
        const auto start = Clock::now();
        playSoundFile(file, SoundCue::RouteEntry, 0, 0);
        const double s = waitFirstSample(start);
        if (s < 0) {
            state.SkipWithError("sound never reached the device");
            return;
        }
        state.SetIterationTime(s);
        state.PauseTiming();
        // Closed before the next arming, so that the next first sample belongs to the new sound.
        closeAllSounds();
        state.ResumeTiming();
    }
}

void BM_WavLatency(benchmark::State& state)
{
    const QString wav = writeFile(QStringLiteral("chime.wav"), chime());
    timePlay(state, [&](int) { return wav; });
}
BENCHMARK(BM_WavLatency)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_MidiFirstRender(benchmark::State& state)
{
    if (!midiAvailable()) {
        state.SkipWithError("no SoundFont");
        return;
    }
    const QByteArray midi = tenSecondMidi();
    // A new file each time, so that nothing is cached.
    std::vector<QString> files;
    // As many files as the iterations registered below, since each iteration indexes this list;
    // raise both together.
    for (int i = 0; i < 10; ++i)
        files.push_back(writeFile(QStringLiteral("first%1.mid").arg(i), midi));
    timePlay(state, [&](int i) { return files[size_t(i)]; });
}
BENCHMARK(BM_MidiFirstRender)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_MidiCached(benchmark::State& state)
{
    if (!midiAvailable()) {
        state.SkipWithError("no SoundFont");
        return;
    }
    const QString file = writeFile(QStringLiteral("cached.mid"), tenSecondMidi());
    // Rendered once ahead of the timed plays, so that the first of them does not pay for it.
    renderMidi(file);
    timePlay(state, [&](int) { return file; });
}
BENCHMARK(BM_MidiCached)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

const char* const kStops[] = {"本町",   "市役所前", "大手門", "県庁前",   "中央公園", "図書館前", "市民病院",
                              "川端町", "旭橋",     "緑が丘", "桜町",     "北高校前", "運動公園", "新町",
                              "西口",   "東町",     "南団地", "文化会館", "港町",     "終点車庫"};

// Entry i (1-based) speaks stop i; every text is about thirty characters.
void writeTape()
{
    QByteArray bytes;
    for (const char* stop : kStops) {
        const QString text =
            QStringLiteral("次は、%1です。お降りの方は、お知らせください。").arg(QString::fromUtf8(stop));
        // The tape's file is in code page 932, hence the conversion from UTF-8.
        bytes += sjis::encode(text).value() + ",0,0\r\n";
    }
    writeFile(QStringLiteral("99tp.csv"), bytes);
}

// presynthesised: each announcement was prepared while the one before was
// spoken; cold: every other announcement, which nothing prepared.
void BM_SpeechLatency(benchmark::State& state)
{
    const auto choice = state.range(0) == 0 ? SynthChoice::OpenJTalk : SynthChoice::Espeak;
    const bool prepared = state.range(1) != 0;
    if (!audio::available()) {
        state.SkipWithError("no audio device");
        return;
    }
    // Set before startSpeech so that the tape gets the engine under test. The exits from here on
    // put the default back with an empty factory.
    setSpeechEngineFactory([choice] { return createSpeechEngine(choice); });
    AnnouncementTape tape;
    tape.startSpeech();
    if (!tape.state().speechAvailable) {
        setSpeechEngineFactory({});
        state.SkipWithError("synthesiser not installed");
        return;
    }
    writeTape();
    tape.load(scratch().path(), QStringLiteral("99"));
    // A plain sleep that leaves background synthesis time to finish before the next measurement.
    const auto settle = [] { QThread::msleep(1500); };
    settle();
    int entry = 1;
    for (auto _ : state) {
        state.PauseTiming();
        tape.stop();
        settle();
        state.ResumeTiming();
        audio::armFirstSampleProbe();
        const auto start = Clock::now();
        tape.speak(entry);
        const double s = waitFirstSample(start);
        if (s < 0) {
            state.SkipWithError("speech never reached the device");
            // Leaves the loop instead of returning, so that the tape and the factory are still
            // cleaned up below.
            break;
        }
        state.SetIterationTime(s);
        // Speaking entry 1 prepares entry 2, so a step of 1 lands on prepared text and a step of 2
        // passes over it. Eight iterations reach entry 8 or 15, within the twenty stops.
        entry += prepared ? 1 : 2;
    }
    tape.stop();
    tape.releaseSpeech();
    setSpeechEngineFactory({});
    state.SetLabel(std::string(choice == SynthChoice::OpenJTalk ? "Open JTalk" : "espeak-ng") +
                   (prepared ? ", presynthesised" : ", cold"));
}
// Four runs: each synthesiser, 0 for Open JTalk and 1 for espeak-ng, first prepared and then cold.
BENCHMARK(BM_SpeechLatency)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

} // namespace

#include "QtBenchMain.h"
