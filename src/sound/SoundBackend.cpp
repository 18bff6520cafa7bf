/*
 * Finds the sound module on disk, loads it with dlopen on first demand and forwards the MIDI and
 * speech functions to the SoundBackend it returns. soundBackend() runs load() once and keeps the
 * outcome, and the forwarders turn a missing backend into null, 0 or false. soundBackendLoaded and
 * soundBackendFound answer without loading it.
 */
#include "sound/SoundBackend.h"

#include "sound/MidiRenderer.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <atomic>
#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace q58 {
namespace {

// Kept apart from the static in soundBackend(), so that asking does not load the module; atomic
// because the first load may happen on a worker thread.
std::atomic<bool> g_loaded{false};

// Where the module may be, in order: where an install puts it relative to
// the program, beside the program (the build folder), and last the one
// Q58_SOUND_MODULE names (the tests and benchmarks, which run from elsewhere
// in the build).
std::vector<std::filesystem::path> modulePlaces()
{
    std::vector<std::filesystem::path> places;
    std::error_code error;
    // The link names the running program, so the places do not depend on the working directory. If
    // it cannot be read, only the environment variable's place is left.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
#ifdef Q58_INSTALL_SOUND_MODULE_RELPATH
        places.push_back(exe.parent_path() / Q58_INSTALL_SOUND_MODULE_RELPATH);
#endif
        places.push_back(exe.parent_path() / Q58_SOUND_MODULE_NAME);
    }
    const QByteArray named = qgetenv("Q58_SOUND_MODULE");
    if (!named.isEmpty()) places.emplace_back(named.toStdString());
    return places;
}

SoundBackend* load()
{
    // Keeps the last dlopen or dlsym failure for the warning; it stays empty when no place held a
    // file.
    QByteArray why;
    for (const std::filesystem::path& place : modulePlaces()) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(place, error)) continue;
        // Never closed: chunks, synthesisers and the device live until the end.
        void* handle = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            // Copied at once, since a later dl call may overwrite the text.
            why = dlerror();
            continue;
        }
        const auto entry = reinterpret_cast<SoundBackendEntry>(dlsym(handle, kSoundBackendEntry));
        if (!entry) {
            why = dlerror();
            continue;
        }
        // Set before entry() runs: it says the library is in the process, not that a backend came
        // back.
        g_loaded.store(true);
        return entry();
    }
    qWarning("no sound: the sound module %s did not load%s%s", Q58_SOUND_MODULE_NAME,
             why.isEmpty() ? "" : ": ", why.constData());
    return nullptr;
}

} // namespace

SoundBackend* soundBackend()
{
    // Initialised once even when threads race for it. A null result is kept too, so a failed load
    // is not tried again and warns once.
    static SoundBackend* const backend = load();
    return backend;
}

bool soundBackendLoaded()
{
    return g_loaded.load();
}

bool soundBackendFound()
{
    const std::vector<std::filesystem::path> places = modulePlaces();
    // Checks only that a file exists; dlopen may still refuse it.
    return std::any_of(places.begin(), places.end(), [](const std::filesystem::path& place) {
        std::error_code error;
        return std::filesystem::is_regular_file(place, error);
    });
}

std::shared_ptr<const audio::Samples> renderMidi(const QString& path, const std::function<bool()>& cancelled)
{
    SoundBackend* b = soundBackend();
    return b ? b->renderMidi(path, cancelled) : nullptr;
}

std::shared_ptr<const audio::Samples> cachedMidi(const QString& path)
{
    SoundBackend* b = soundBackend();
    return b ? b->cachedMidi(path) : nullptr;
}

qint64 cachedMidiBytes()
{
    // Even this query loads the module if nothing has yet.
    SoundBackend* b = soundBackend();
    return b ? b->cachedMidiBytes() : 0;
}

bool midiAvailable()
{
    SoundBackend* b = soundBackend();
    return b && b->midiAvailable();
}

std::unique_ptr<Synthesiser> makeEspeak()
{
    // The caller owns the synthesiser and may keep it as long as it likes, since the module
    // holding its code is never unloaded.
    SoundBackend* b = soundBackend();
    return b ? b->makeEspeak() : nullptr;
}

std::unique_ptr<Synthesiser> makeEnglish()
{
    SoundBackend* b = soundBackend();
    return b ? b->makeEnglish() : nullptr;
}

std::unique_ptr<MecabReader> MecabReader::create()
{
    SoundBackend* b = soundBackend();
    return b ? b->makeMecabReader() : nullptr;
}

} // namespace q58
