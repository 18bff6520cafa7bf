// Open JTalk as a child process. The text goes through a file of ours in a
// private temporary folder; the command line holds only our own paths and
// numbers, never anything taken from the text.
#include "sound/SpeechSynth.h"

#include "platform/AppPaths.h"
#include "platform/core/SafeWrite.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace q58 {
namespace {

const QString kProgram = QStringLiteral("/usr/bin/open_jtalk");
const QString kDictionary = QStringLiteral("/var/lib/mecab/dic/open-jtalk/naist-jdic");
const QString kPreferredVoice = QStringLiteral("mei_normal");
constexpr qint64 kVoiceRate = 48000;
constexpr qint64 kMaxWaveHeadBytes = 4096;
// How often a running synthesis looks whether it is still wanted.
constexpr int kPollMs = 50;

class OpenJTalk final : public Synthesiser
{
public:
    OpenJTalk(QMap<QString, QString> voices) : m_voices(std::move(voices)) {}

    bool ready() const { return m_dir.isValid() && !m_voices.isEmpty(); }

    QStringList voices() const override { return m_voices.keys(); }
    QString defaultVoice() const override
    {
        return m_voices.contains(kPreferredVoice) ? kPreferredVoice : m_voices.firstKey();
    }

    QByteArray synthesise(const QString& text, const VoiceSettings& settings,
                          const std::function<bool()>& cancelled) override
    {
        const QString voice = m_voices.value(settings.voice, m_voices.value(defaultVoice()));
        const QString in = m_dir.filePath(QStringLiteral("text.txt"));
        const QString out = m_dir.filePath(QStringLiteral("speech.wav"));
        QFile::remove(out);
        // One line: the program reads its input line by line.
        QString line = speakableText(text);
        line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (writeFileSafely(in, line.toUtf8() + '\n')) return {};
        QProcess p;
        // Its notes about odd text are of no use to the operator.
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        const QStringList args{QStringLiteral("-x"),
                               kDictionary,
                               QStringLiteral("-m"),
                               voice,
                               QStringLiteral("-r"),
                               QString::number(settings.speed / 100.0, 'f', 2),
                               QStringLiteral("-fm"),
                               QString::number(settings.pitch),
                               QStringLiteral("-ow"),
                               out,
                               in};
        QElapsedTimer clock;
        clock.start();
        p.start(kProgram, args);
        while (p.state() != QProcess::NotRunning && !p.waitForFinished(kPollMs)) {
            if (p.state() == QProcess::NotRunning) break;
            if (clock.elapsed() > kMaxSynthesisMs || (cancelled && cancelled())) {
                p.kill();
                p.waitForFinished(1000);
                return {};
            }
        }
        if (p.error() == QProcess::FailedToStart || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0)
            return {};
        QFile f(out);
        if (!f.open(QIODevice::ReadOnly)) return {};
        // Speech beyond kMaxSpeechSeconds at the voice's 48 kHz is cut.
        return f.read(kMaxWaveHeadBytes + qint64(kMaxSpeechSeconds) * kVoiceRate * 2);
    }

private:
    QMap<QString, QString> m_voices; // name -> file
    QTemporaryDir m_dir;
};

} // namespace

QStringList voiceFolders()
{
    // Beside the program (the build folder links them there), then where an
    // install put them (relative to the binary first, so a moved prefix still
    // finds them), then the folder Q58_VOICES_DIR names (tests, benchmarks).
    QStringList folders{joinFolder(exeDir(), QStringLiteral("voices")),
                        QDir::cleanPath(joinFolder(exeDir(), QStringLiteral(Q58_INSTALL_VOICES_RELDIR))),
                        QStringLiteral(Q58_INSTALL_VOICES_DIR)};
    const QString named = qEnvironmentVariable("Q58_VOICES_DIR");
    if (!named.isEmpty()) folders.append(named);
    return folders;
}

std::unique_ptr<Synthesiser> makeOpenJTalk()
{
    if (!QFileInfo(kProgram).isExecutable() || !QFileInfo(kDictionary).isDir()) return nullptr;
    QMap<QString, QString> voices;
    for (const QString& folder : voiceFolders()) {
        // Picked by suffix, as a "*.htsvoice" name filter would (ignoring case),
        // without the pattern matcher a filter costs at start-up.
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
        for (const QFileInfo& f : files) {
            if (!f.fileName().endsWith(QLatin1String(".htsvoice"), Qt::CaseInsensitive)) continue;
            if (!voices.contains(f.completeBaseName()))
                voices.insert(f.completeBaseName(), f.absoluteFilePath());
        }
    }
    auto synth = std::make_unique<OpenJTalk>(std::move(voices));
    if (!synth->ready()) return nullptr;
    return synth;
}

} // namespace q58
