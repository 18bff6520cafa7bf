// Shared by the program and the sound module, which both build it.
#include "sound/SpeechSynth.h"

#include <QtEndian>

namespace q58 {

QStringList espeakVoices()
{
    return {QStringLiteral("ja"), QStringLiteral("ja+f2"), QStringLiteral("ja+f4"), QStringLiteral("ja+m3"),
            QStringLiteral("ja+m7")};
}

QString speakableText(const QString& text)
{
    if (text.size() <= kMaxSpeechChars) return text;
    qsizetype n = kMaxSpeechChars;
    // A character outside the BMP takes two UTF-16 units. If unit 999 is the first half of such a
    // pair, 999 units are kept instead of 1000.
    if (text.at(n - 1).isHighSurrogate()) --n;
    return text.left(n);
}

QByteArray monoWave(const short* samples, qsizetype count, int rate)
{
    const quint32 dataBytes = quint32(count * 2);
    QByteArray out;
    out.reserve(44 + qsizetype(dataBytes));
    auto u32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    auto u16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    out.append("RIFF");
    // The RIFF size leaves out its own 8 bytes of tag and length: 3 samples make 6 data bytes, a
    // size of 42 and a file of 50 bytes.
    u32(36 + dataBytes);
    out.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(quint32(rate));
    // Bytes per second, two for each sample: 48000 Hz gives 96000.
    u32(quint32(rate) * 2);
    u16(2);
    u16(16);
    out.append("data");
    u32(dataBytes);
    for (qsizetype i = 0; i < count; ++i)
        u16(quint16(samples[i]));
    return out;
}

} // namespace q58
