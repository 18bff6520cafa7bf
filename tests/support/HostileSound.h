#pragma once
// Small sound files that cost far more to play than their size suggests:
// MIDI files with one very long note, WAV files declaring absurd rates or
// lengths, and very long announcement texts. Made on the fly, never kept.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace q58::test {

// A variable-length quantity as MIDI writes delta times (at most 0x0FFFFFFF).
inline QByteArray midiVarLen(quint32 v)
{
    QByteArray b(1, char(v & 0x7F));
    while (v >>= 7)
        b.prepend(char((v & 0x7F) | 0x80));
    return b;
}

// A one-track format 0 file around the given track events.
inline QByteArray midiFile(const QByteArray& events, quint16 ticksPerBeat = 480)
{
    QByteArray track = events + QByteArray::fromHex("00ff2f00");
    QByteArray out = QByteArray::fromHex("4d5468640000000600000001");
    out += char(ticksPerBeat >> 8);
    out += char(ticksPerBeat & 0xFF);
    out += "MTrk";
    const quint32 n = quint32(track.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char(n >> shift);
    return out + track;
}

// One note held for `ticks` (at 120 bpm and 480 ticks a beat, 1,000,000
// ticks are about 17 minutes); slowTempo makes each beat 16.7 s long.
inline QByteArray midiLongNote(quint32 ticks, bool slowTempo = false)
{
    QByteArray e;
    if (slowTempo) e += QByteArray::fromHex("00ff5103ffffff");
    e += QByteArray::fromHex("00c000"
                             "00903c64");
    e += midiVarLen(ticks);
    e += QByteArray::fromHex("803c00");
    return midiFile(e);
}

// About `bytes` of notes struck and released at the same instant: many
// events, no length.
inline QByteArray midiDenseEvents(qsizetype bytes)
{
    QByteArray e = QByteArray::fromHex("00c000"
                                       "00903c64");
    const QByteArray pair = QByteArray::fromHex("003c00"
                                                "003c64"); // running status
    e.reserve(bytes + 16);
    while (e.size() < bytes)
        e += pair;
    return midiFile(e);
}

// A RIFF WAVE file whose fmt chunk says what the caller wants, with `dataBytes`
// of a quiet ramp as data (declaredData replaces the data chunk's stated
// length when non-zero).
inline QByteArray waveFile(quint32 rate, quint16 channels, quint16 bits, qsizetype dataBytes,
                           quint32 declaredData = 0, quint16 formatTag = 1)
{
    QByteArray out;
    const auto u32 = [&out](quint32 v) {
        for (int i = 0; i < 4; ++i)
            out += char(v >> (8 * i));
    };
    const auto u16 = [&out](quint16 v) {
        out += char(v & 0xFF);
        out += char(v >> 8);
    };
    const quint16 block = quint16(channels * ((bits + 7) / 8));
    out += "RIFF";
    u32(quint32(36 + dataBytes));
    out += "WAVEfmt ";
    u32(16);
    u16(formatTag);
    u16(channels);
    u32(rate);
    u32(rate * block);
    u16(block);
    u16(bits);
    out += "data";
    u32(declaredData ? declaredData : quint32(dataBytes));
    const qsizetype head = out.size();
    out.resize(head + dataBytes);
    char* d = out.data() + head;
    for (qsizetype i = 0; i < dataBytes; ++i)
        d[i] = char(bits == 8 ? 0x80 + (i % 16) : (i % 16));
    return out;
}

// An announcement line of about `chars` characters: a real sentence repeated.
inline QString longAnnouncement(qsizetype chars)
{
    const QString sentence = QStringLiteral("次は、市役所前です。お降りの方はお知らせください。");
    QString out;
    out.reserve(chars + sentence.size());
    while (out.size() < chars)
        out += sentence;
    return out;
}

} // namespace q58::test
