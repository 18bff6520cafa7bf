// What one hostile sound input costs: each case runs in a child process of
// its own, so that its peak RSS and the way it ends are its own. Figures per
// case: time of the window-thread calls, time until the work behind them is
// done (the sound reaches the device, or it is given up), time to let go of
// it (closing the sounds, or destroying the speech engine as quitting does),
// peak RSS, and how the process ended.
//
// usage: measure_sound_inputs            all cases, one table
//        measure_sound_inputs CASE...    only these
// The child's address space is limited (kAddressLimit) so that a runaway
// allocation ends it rather than the machine.
#include "HostileSound.h"
#include "platform/AppPaths.h"
#include "sound/AudioDevice.h"
#include "sound/MixerPlayer.h"
#include "sound/SoundCues.h"
#include "sound/SpeechEngine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

using namespace q58;

namespace {

constexpr rlim_t kAddressLimit = rlim_t(6) << 30;
constexpr int kSettleLimitMs = 120000;

struct Figures
{
    double windowMs = 0;
    double settleMs = 0;
    double releaseMs = 0;
    std::string outcome;
};

// The input is written by the parent, so that making it counts for nothing.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) std::abort();
}

double msSince(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// Polls until outcome() names how the work ended, or the settle limit has
// passed; the time from the window thread's calls to then.
void settle(Figures& f, const QElapsedTimer& t, int pollMs, const char* late,
            const std::function<const char*()>& outcome)
{
    for (;;) {
        if (const char* o = outcome()) {
            f.outcome = o;
            break;
        }
        if (t.elapsed() > kSettleLimitMs) {
            f.outcome = late;
            break;
        }
        QThread::msleep(pollMs);
    }
    f.settleMs = msSince(t);
}

double letGo(QElapsedTimer& t, const std::function<void()>& release)
{
    t.restart();
    release();
    return msSince(t);
}

// A speech engine as the program makes one; without one, the outcome says so.
std::unique_ptr<SpeechEngine> startEngine(SynthChoice choice, Figures& f)
{
    audio::available();
    std::unique_ptr<SpeechEngine> engine = createSpeechEngine(choice);
    if (!engine) f.outcome = "no synthesiser";
    return engine;
}

Figures playFile(const QString& path)
{
    audio::available();
    Figures f;
    audio::armFirstSampleProbe();
    QElapsedTimer t;
    t.start();
    playSoundFile(path, SoundCue::RouteEntry, 0, 0);
    f.windowMs = msSince(t);
    const QString alias = exeBaseName() + aliasSuffix(SoundCue::RouteEntry);
    settle(f, t, 1, "still loading", [&]() -> const char* {
        if (audio::firstSampleTime()) return "plays";
        if (!mixerPlayer().playing(alias)) return "silent";
        return nullptr;
    });
    f.releaseMs = letGo(t, [] { closeAllSounds(); });
    return f;
}

Figures speakText(const QString& text, SynthChoice choice)
{
    Figures f;
    std::unique_ptr<SpeechEngine> engine = startEngine(choice, f);
    if (!engine) return f;
    QElapsedTimer t;
    t.start();
    // As after a reset: the line is prepared ahead, then asked for.
    engine->presynthesise(text);
    engine->speak(text);
    f.windowMs = msSince(t);
    settle(f, t, 5, "still preparing", [&]() -> const char* {
        const int32_t s = engine->status();
        if (s == SpeechEngine::kSpeaking) return "speaks";
        if (s == SpeechEngine::kFailed) return "fails silently";
        return nullptr;
    });
    f.releaseMs = letGo(t, [&] { engine.reset(); });
    return f;
}

// Quitting while a long line is still being prepared.
Figures quitWhilePreparing(const QString& text, SynthChoice choice)
{
    Figures f;
    std::unique_ptr<SpeechEngine> engine = startEngine(choice, f);
    if (!engine) return f;
    QElapsedTimer t;
    t.start();
    engine->speak(text);
    f.windowMs = msSince(t);
    QThread::msleep(300);
    f.outcome =
        engine->status() == SpeechEngine::kPreparing ? "quit while preparing" : "quit after preparing";
    f.releaseMs = letGo(t, [&] { engine.reset(); });
    return f;
}

struct Case
{
    const char* name;
    const char* what;
    std::function<Figures()> run;               // or:
    std::function<QByteArray()> file = nullptr; // played through the operator sounds
    const char* fileName = "";
};

Case sound(const char* name, const char* what, const char* fileName, std::function<QByteArray()> bytes)
{
    return Case{name, what, nullptr, std::move(bytes), fileName};
}

const std::vector<Case>& cases()
{
    static const std::vector<Case> all{
        sound("midi-normal", "MIDI, 3 beats (reference)", "tune.mid",
              [] {
                  QByteArray e = QByteArray::fromHex("00c000");
                  for (int i = 0; i < 3; ++i)
                      e += QByteArray::fromHex("00903c64"
                                               "8360"
                                               "803c00");
                  return test::midiFile(e);
              }),
        sound("midi-long-note", "MIDI, 40 B, one note of 5,000,000 ticks", "long.mid",
              [] { return test::midiLongNote(5000000); }),
        sound("midi-longest-note", "MIDI, one note of 0x0FFFFFFF ticks, slow tempo", "longest.mid",
              [] { return test::midiLongNote(0x0FFFFFFF, true); }),
        sound("midi-dense-2M", "MIDI, 2 MB of simultaneous notes", "dense2.mid",
              [] { return test::midiDenseEvents((2 << 20) - 64); }),
        sound("midi-dense-20M", "MIDI, 20 MB of simultaneous notes", "dense.mid",
              [] { return test::midiDenseEvents(20 << 20); }),
        sound("wav-normal", "WAV, 1.5 s 22 kHz mono (reference)", "chime.wav",
              [] { return test::waveFile(22050, 1, 16, 66150); }),
        sound("wav-1hz-8bit", "WAV, 2.9 KB declaring 1 Hz 8-bit mono", "slow.wav",
              [] { return test::waveFile(1, 1, 8, 2900); }),
        sound("wav-1hz-16bit-stereo", "WAV, 3 KB declaring 1 Hz 16-bit stereo", "slow2.wav",
              [] { return test::waveFile(1, 2, 16, 3000); }),
        sound("wav-8k-20M", "WAV, honest 20 MB 8 kHz 8-bit mono", "long.wav",
              [] { return test::waveFile(8000, 1, 8, 20 << 20); }),
        sound("wav-48k-20M", "WAV, honest 20 MB 48 kHz 16-bit stereo", "hifi.wav",
              [] { return test::waveFile(48000, 2, 16, 20 << 20); }),
        sound("wav-lying-length", "WAV, 3 KB declaring 4 GB of data", "lie.wav",
              [] { return test::waveFile(8000, 1, 8, 3000, 0xFFFFFFF0u); }),
        {"espeak-20K", "speech, espeak-ng, 20 KB line",
         [] { return speakText(test::longAnnouncement(10000), SynthChoice::Espeak); }},
        {"espeak-1M", "speech, espeak-ng, 1 MB line",
         [] { return speakText(test::longAnnouncement(500000), SynthChoice::Espeak); }},
        {"espeak-20K-quit", "speech, espeak-ng, quit while a 20 KB line is prepared",
         [] { return quitWhilePreparing(test::longAnnouncement(10000), SynthChoice::Espeak); }},
        {"jtalk-20K", "speech, Open JTalk, 20 KB line",
         [] { return speakText(test::longAnnouncement(10000), SynthChoice::OpenJTalk); }},
        {"jtalk-1M", "speech, Open JTalk, 1 MB line",
         [] { return speakText(test::longAnnouncement(500000), SynthChoice::OpenJTalk); }},
        {"jtalk-20K-quit", "speech, Open JTalk, quit while a 20 KB line is prepared",
         [] { return quitWhilePreparing(test::longAnnouncement(10000), SynthChoice::OpenJTalk); }},
    };
    return all;
}

// The peak resident size of this process so far, in kB.
long peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

int runChild(const char* name, const char* path, int argc, char** argv)
{
    for (const Case& c : cases()) {
        if (std::strcmp(c.name, name) != 0) continue;
        QCoreApplication app(argc, argv);
        const Figures f = c.file ? playFile(QString::fromLocal8Bit(path)) : c.run();
        std::printf("%.1f %.1f %.1f %ld %s\n", f.windowMs, f.settleMs, f.releaseMs, peakKb(),
                    f.outcome.c_str());
        std::fflush(stdout);
        return 0;
    }
    return 2;
}

int makeInput(const char* name, const char* path)
{
    for (const Case& c : cases()) {
        if (std::strcmp(c.name, name) == 0 && c.file) {
            writeFile(QString::fromLocal8Bit(path), c.file());
            return 0;
        }
    }
    return 2;
}

std::string ending(int status)
{
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        return std::string("ended by ") + (sig == SIGABRT ? "SIGABRT" : strsignal(sig));
    }
    if (WEXITSTATUS(status) != 0) return "exit " + std::to_string(WEXITSTATUS(status));
    return "";
}

// Runs self with args; its output, how it ended and its own peak RSS.
struct Run
{
    std::string out;
    int status = 0;
    long maxRssKb = 0;
    bool killed = false;
};

Run spawn(const char* self, std::vector<std::string> args, int limitSeconds)
{
    int out[2];
    if (pipe(out) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv{const_cast<char*>(self)};
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, self, &actions, nullptr, argv.data(), environ) != 0) std::abort();
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    Run r;
    rusage use{};
    QElapsedTimer t;
    t.start();
    // The child's few lines of output fit in the pipe, so it never blocks on them.
    while (wait4(pid, &r.status, WNOHANG, &use) == 0) {
        if (t.elapsed() > limitSeconds * 1000LL && !r.killed) {
            kill(pid, SIGKILL);
            r.killed = true;
        }
        QThread::msleep(20);
    }
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        r.out.append(buf, size_t(n));
    close(out[0]);
    r.maxRssKb = use.ru_maxrss;
    return r;
}

constexpr int kCaseLimitSeconds = 180;

void runParent(const char* self, const Case& c)
{
    const QTemporaryDir dir;
    std::string path = "-";
    if (c.file) {
        // Made by a process of its own, so that its memory is nobody's peak.
        path = dir.filePath(QString::fromLatin1(c.fileName)).toStdString();
        spawn(self, {std::string("--make=") + c.name, path}, kCaseLimitSeconds);
    }
    const Run r = spawn(self, {std::string("--child=") + c.name, path}, kCaseLimitSeconds);
    double window = 0, settle = 0, release = 0;
    long hwm = 0;
    char outcome[128] = "";
    const int got =
        std::sscanf(r.out.c_str(), "%lf %lf %lf %ld %127[^\n]", &window, &settle, &release, &hwm, outcome);
    std::string end =
        r.killed ? "still busy after " + std::to_string(kCaseLimitSeconds) + " s, killed" : ending(r.status);
    // A process that did not finish reports no peak of its own; what the
    // kernel kept is an upper bound (it may include the spawning process's).
    const double peakMb = double(got == 5 ? hwm : r.maxRssKb) / 1024.0;
    if (got == 5)
        std::printf("| %-22s | %-52s | %9.1f | %9.1f | %9.1f | %7.0f | %s%s%s |\n", c.name, c.what, window,
                    settle, release, peakMb, outcome, end.empty() ? "" : ", ", end.c_str());
    else
        std::printf("| %-22s | %-52s | %9s | %9s | %9s | %6.0f+ | %s |\n", c.name, c.what, "-", "-", "-",
                    peakMb, end.empty() ? "no figures" : end.c_str());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (argc == 3 && std::strncmp(argv[1], "--make=", 7) == 0) return makeInput(argv[1] + 7, argv[2]);
    if (argc == 3 && std::strncmp(argv[1], "--child=", 8) == 0) {
        const rlimit limit{kAddressLimit, kAddressLimit};
        setrlimit(RLIMIT_AS, &limit);
        return runChild(argv[1] + 8, argv[2], argc, argv);
    }
    std::printf("| %-22s | %-52s | %9s | %9s | %9s | %7s | %s |\n", "case", "input", "window ms", "done ms",
                "let go ms", "peak MB", "outcome");
    std::printf("|%s|%s|%s|%s|%s|%s|%s|\n", std::string(24, '-').c_str(), std::string(54, '-').c_str(),
                std::string(11, '-').c_str(), std::string(11, '-').c_str(), std::string(11, '-').c_str(),
                std::string(9, '-').c_str(), std::string(9, '-').c_str());
    for (const Case& c : cases()) {
        bool wanted = argc == 1;
        for (int i = 1; i < argc; ++i)
            wanted = wanted || std::strcmp(argv[i], c.name) == 0;
        if (wanted) runParent("/proc/self/exe", c);
    }
    return 0;
}
