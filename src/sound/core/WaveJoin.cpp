/*
 * Decodes the WAV files to 16-bit samples, brings them to the highest rate among them and writes
 * one new file with silence between the parts. The work takes two passes: the output rate is known
 * only once every input has been decoded, so resampling and appending wait until then. A single
 * part that cannot be decoded makes the whole result empty.
 */
#include "sound/core/WaveJoin.h"

#include "sound/core/WaveLayout.h"

#include <QBuffer>
#include <QtEndian>
#include <algorithm>
#include <optional>

namespace q58 {
namespace {

struct Mono
{
    int rate = 0;
    std::vector<qint16> samples;
};

std::optional<Mono> decodeMono(const QByteArray& wave)
{
    QByteArray copy = wave;
    QBuffer in(&copy);
    if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
    const WaveRead read = readWaveLayout(in);
    if (!read.layout) return std::nullopt;
    const WaveLayout& l = *read.layout;
    // One channel in blocks of 2 bytes means 16-bit samples, which the halving of dataBytes below
    // relies on.
    if (l.encoding != 1 || l.channels != 1 || l.blockBytes != 2) return std::nullopt;
    Mono m;
    m.rate = l.rate;
    const qint64 count = l.dataBytes / 2;
    m.samples.resize(size_t(count));
    const char* data = wave.constData() + l.dataOffset;
    for (qint64 i = 0; i < count; ++i)
        m.samples[size_t(i)] = qFromLittleEndian<qint16>(data + 2 * i);
    return m;
}

// Linear interpolation: enough for speech going up from 16 or 22 kHz.
void appendAt(std::vector<qint16>& out, const Mono& m, int rate)
{
    if (m.rate == rate || m.samples.empty()) {
        out.insert(out.end(), m.samples.begin(), m.samples.end());
        return;
    }
    // Length scales with the rate: 16000 samples at 16000 Hz become 22050 at 22050 Hz.
    const size_t n = size_t(double(m.samples.size()) * rate / m.rate);
    for (size_t i = 0; i < n; ++i) {
        // Going from 16000 to 22050 Hz, output sample 3 falls at 2.18 in the source: about 0.82 of
        // sample 2 plus 0.18 of sample 3.
        const double at = double(i) * m.rate / rate;
        const size_t k = std::min(size_t(at), m.samples.size() - 1);
        // On the last source sample both neighbours are the same one, so the tail holds its value
        // instead of reading past the end.
        const size_t k1 = std::min(k + 1, m.samples.size() - 1);
        const double f = at - double(k);
        out.push_back(qint16(m.samples[k] * (1.0 - f) + m.samples[k1] * f));
    }
}

} // namespace

QByteArray joinMonoWaves(const std::vector<QByteArray>& waves, int pauseMs)
{
    std::vector<Mono> parts;
    int rate = 0;
    for (const QByteArray& w : waves) {
        auto m = decodeMono(w);
        if (!m) return {};
        rate = std::max(rate, m->rate);
        parts.push_back(std::move(*m));
    }
    if (parts.empty()) return {};
    std::vector<qint16> samples;
    for (size_t i = 0; i < parts.size(); ++i) {
        // The pause is counted at the output rate, rounded down: 250 ms at 22050 Hz is 5512 zero
        // samples.
        if (i > 0) samples.insert(samples.end(), size_t(qint64(rate) * pauseMs / 1000), qint16(0));
        appendAt(samples, parts[i], rate);
    }
    WaveLayout layout;
    layout.encoding = 1;
    layout.channels = 1;
    layout.rate = rate;
    layout.blockBytes = 2;
    layout.framesPerBlock = 1;
    layout.format.resize(16);
    char* f = layout.format.data();
    qToLittleEndian<quint16>(1, f);
    qToLittleEndian<quint16>(1, f + 2);
    qToLittleEndian<quint32>(quint32(rate), f + 4);
    qToLittleEndian<quint32>(quint32(rate * 2), f + 8);
    qToLittleEndian<quint16>(2, f + 12);
    qToLittleEndian<quint16>(16, f + 14);
    const qint64 bytes = qint64(samples.size()) * 2;
    QByteArray out = waveHeader(layout, bytes);
    const qsizetype head = out.size();
    out.resize(head + qsizetype(bytes));
    for (size_t i = 0; i < samples.size(); ++i)
        qToLittleEndian<qint16>(samples[i], out.data() + head + 2 * qsizetype(i));
    return out;
}

} // namespace q58
