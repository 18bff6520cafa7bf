#pragma once
// What the tests of the windows set up once for the whole test case: Qt's
// substitutes for the fonts the windows name; no speech engine, since no
// test depends on a voice being present (one that needs speech installs its
// own); the program's executable in a temporary folder of its own, so that
// settings and hotkey files land there and never beside a real program; and
// a fake answering every modal dialog a test does not answer itself, so that
// none ever blocks.
#include "FakeModal.h"
#include "platform/AppPaths.h"
#include "platform/Fonts.h"
#include "sound/AnnouncementTape.h"

#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace q58::test {

class QuietProgram
{
public:
    QuietProgram() = default;
    QuietProgram(const QuietProgram&) = delete;
    QuietProgram& operator=(const QuietProgram&) = delete;
    ~QuietProgram() { stop(); }

    // From initTestCase: QVERIFY(program.start()). False when the temporary
    // folder could not be made.
    [[nodiscard]] bool start()
    {
        installFontSubstitutes();
        setSpeechEngineFactory([] { return std::unique_ptr<SpeechEngine>(); });
        if (!m_fallback) m_fallback.emplace();
        if (!m_exeDir.isValid()) return false;
        pointExeHere();
        return true;
    }
    // The executable's own place and the speech engine back; no fake.
    void stop()
    {
        m_fallback.reset();
        setSpeechEngineFactory({});
        setExeOverride(QString(), QString());
    }

    // The executable's folder again, under baseName, after a test moved it.
    void pointExeHere(const QString& baseName = QStringLiteral("Q58")) const
    {
        setExeOverride(m_exeDir.path(), baseName);
    }
    QString exeDir() const { return m_exeDir.path(); }
    QString filePath(const QString& name) const { return m_exeDir.filePath(name); }

private:
    QTemporaryDir m_exeDir;
    std::optional<FakeModal> m_fallback;
};

} // namespace q58::test
