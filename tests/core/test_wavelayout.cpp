// The WAVE header reader: what it accepts, each way it refuses a file, and
// that a file's own claims about its length never reach past its bytes.
#include "HostileSound.h"
#include "sound/core/WaveLayout.h"

#include <QBuffer>
#include <QTest>
#include <QtEndian>

using namespace q58;

// Puts std::optional<WaveError> into Qt's metatype system, so a data column can carry it from
// reads_data() to QFETCH. The macro specialises a Qt template, so it stays at global scope,
// outside q58 and the unnamed namespace.
Q_DECLARE_METATYPE(std::optional<WaveError>)

namespace {

WaveRead readBytes(const QByteArray& bytes)
{
    // setData() has no effect on an open buffer, so it comes before open().
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    return readWaveLayout(b);
}

// bytes with a chunk inserted before the fmt chunk.
QByteArray withChunkFirst(QByteArray bytes, const QByteArray& id, const QByteArray& body)
{
    // Offset 12 is just past "RIFF", the 4-byte size and "WAVE", where the first chunk starts. The
    // length written is that of the body alone. An odd body gets a zero byte after it that the
    // length leaves out: "abc" states 3 and takes 8 + 4 = 12 bytes. The size at offset 4 stays as
    // it was.
    QByteArray chunk = id;
    char len[4];
    qToLittleEndian(quint32(body.size()), len);
    chunk.append(len, 4);
    chunk += body;
    if (body.size() & 1) chunk += '\0';
    bytes.insert(12, chunk);
    return bytes;
}

// A fmt chunk for IMA ADPCM, 256-byte blocks, mono.
QByteArray imaAdpcm(int blocks)
{
    // Tag 0x11 is IMA ADPCM. A mono block of 256 bytes has a 4-byte header holding one sample,
    // then 252 bytes of two samples each: 1 + 504 = 505 frames.
    QByteArray w = test::waveFile(8000, 1, 4, 256 * blocks, 0, 0x11);
    // Block size and an extension stating 505 frames a block.
    qToLittleEndian(quint16(256), w.data() + 32);
    // Four bytes more at the end of the 16-byte fmt body, which runs from offset 20 to 36: the
    // extension's own size, 2, then the frames a block. The fields patched at 16 and 32 lie before
    // the insertion, so it doesn't move them.
    QByteArray ext(4, '\0');
    qToLittleEndian(quint16(2), ext.data());
    qToLittleEndian(quint16(505), ext.data() + 2);
    w.insert(36, ext);
    // The fmt chunk's length grows from 16 to 20 to cover the extension. Left at 16, the next
    // chunk would seem to start inside it.
    qToLittleEndian(quint32(20), w.data() + 16);
    return w;
}

} // namespace

// Each test builds a file in memory, reads it through readBytes() and compares the layout or the
// error that comes back. No test needs a file on disk.
class TestWaveLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this first, then reads() once for each row. Rows that expect an error carry 0
    // for rate, channels and frames, as reads() returns before it compares them.
    void reads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::optional<WaveError>>("error");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<qint64>("frames");
        const std::optional<WaveError> ok;

        QTest::newRow("8-bit mono") << test::waveFile(8000, 1, 8, 800) << ok << 8000 << 1 << qint64(800);
        QTest::newRow("16-bit stereo")
            << test::waveFile(44100, 2, 16, 4000) << ok << 44100 << 2 << qint64(1000);
        // A frame is 6 channels of 3 bytes, 18 in all, so 1,800 bytes make 100 frames.
        QTest::newRow("24-bit 6 channels")
            << test::waveFile(48000, 6, 24, 1800) << ok << 48000 << 6 << qint64(100);
        // Tag 3 is IEEE float: 2 channels of 4 bytes, so 800 bytes make 100 frames.
        QTest::newRow("float") << test::waveFile(96000, 2, 32, 800, 0, 3) << ok << 96000 << 2 << qint64(100);
        QTest::newRow("IMA ADPCM") << imaAdpcm(3) << ok << 8000 << 1 << qint64(3 * 505);
        // The reader has to step over the pad byte as well as the three stated ones, or it would
        // look for the fmt chunk one byte early.
        QTest::newRow("a chunk before fmt, odd length")
            << withChunkFirst(test::waveFile(8000, 1, 8, 100), "LIST", "abc") << ok << 8000 << 1
            << qint64(100);
        QTest::newRow("data claims 4 GB, has 3 KB")
            << test::waveFile(8000, 1, 8, 3000, 0xFFFFFFF0u) << ok << 8000 << 1 << qint64(3000);
        // 4,003 bytes at 4 a frame are 1,000 frames and 3 bytes over, which don't count.
        QTest::newRow("part of a frame at the end")
            << test::waveFile(8000, 2, 16, 4003) << ok << 8000 << 2 << qint64(1000);

        QTest::newRow("1 Hz") << test::waveFile(1, 1, 8, 2900) << std::optional(WaveError::BadRate) << 0 << 0
                              << qint64(0);
        QTest::newRow("4 GHz") << test::waveFile(0xFFFFFFFFu, 1, 8, 100) << std::optional(WaveError::BadRate)
                               << 0 << 0 << qint64(0);
        QTest::newRow("no channels") << test::waveFile(8000, 0, 8, 100)
                                     << std::optional(WaveError::BadChannels) << 0 << 0 << qint64(0);
        // 90 bytes are ten whole frames of 9 channels, so the channel count is the only thing to
        // refuse.
        QTest::newRow("9 channels") << test::waveFile(8000, 9, 8, 90) << std::optional(WaveError::BadChannels)
                                    << 0 << 0 << qint64(0);
        QTest::newRow("12-bit samples") << test::waveFile(8000, 1, 12, 100)
                                        << std::optional(WaveError::Unsupported) << 0 << 0 << qint64(0);
        QTest::newRow("MP3 inside") << test::waveFile(8000, 1, 8, 100, 0, 0x55)
                                    << std::optional(WaveError::Unsupported) << 0 << 0 << qint64(0);
        QTest::newRow("empty data") << test::waveFile(8000, 1, 8, 0) << std::optional(WaveError::NoData) << 0
                                    << 0 << qint64(0);
        // With no samples the file ends in the data chunk's 8-byte id and length. Chopping those
        // leaves a file that stops right after its fmt chunk.
        QTest::newRow("no data chunk") << test::waveFile(8000, 1, 8, 0).chopped(8)
                                       << std::optional(WaveError::NoData) << 0 << 0 << qint64(0);
        QTest::newRow("MIDI") << test::midiLongNote(100) << std::optional(WaveError::NotWave) << 0 << 0
                              << qint64(0);
        // Chopping 8 + 24 bytes leaves only the 12-byte RIFF header, so the inserted chunk is the
        // sole one. Its id is at 12 and its length at 16, where replace() puts 0xFFFFFFFF over the
        // true 20.
        QTest::newRow("fmt chunk of 4 GB")
            << withChunkFirst(test::waveFile(8000, 1, 8, 0).chopped(8 + 24), "fmt ", QByteArray(20, 'x'))
                   .replace(16, 4, QByteArray::fromHex("ffffffff"))
            << std::optional(WaveError::NoFormat) << 0 << 0 << qint64(0);
        // Each empty chunk is 8 bytes, so the intact fmt chunk ends up 800 bytes further on. One
        // chunk before fmt is accepted above. A hundred must end in NoFormat, so the reader's
        // search has to stop short of that.
        QByteArray junk = test::waveFile(8000, 1, 8, 100);
        for (int i = 0; i < 100; ++i)
            junk = withChunkFirst(junk, "junk", QByteArray());
        QTest::newRow("a hundred chunks before fmt")
            << junk << std::optional(WaveError::NoFormat) << 0 << 0 << qint64(0);
    }
    void reads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(std::optional<WaveError>, error);
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(qint64, frames);
        const WaveRead r = readBytes(bytes);
        QCOMPARE(r.error, error);
        // Exactly one of layout and error is set, in accepted and refused files alike.
        QCOMPARE(r.layout.has_value(), !error.has_value());
        if (!r.layout) return;
        QCOMPARE(r.layout->rate, rate);
        QCOMPARE(r.layout->channels, channels);
        QCOMPARE(r.layout->frames(), frames);
        // Holds for each accepted row, and matters most for the one that claims 4 GB: the data
        // range must end within the bytes given.
        QVERIFY(r.layout->dataOffset + r.layout->dataBytes <= bytes.size());
    }

    void boundsWholeBlocks()
    {
        const WaveRead pcm = readBytes(test::waveFile(8000, 2, 16, 4000));
        QVERIFY(pcm.layout);
        QCOMPARE(pcm.layout->bytesForFrames(10), qint64(40));
        // 2^30 frames of 4 bytes are 2^32 bytes, more than 32 bits hold. The answer must be the
        // 4,000 bytes the file has, not a wrapped product.
        QCOMPARE(pcm.layout->bytesForFrames(1 << 30), qint64(4000));
        // Four blocks are 1,024 bytes, so the 512 expected below comes from rounding down to
        // blocks and not from the end of the data.
        const WaveRead ima = readBytes(imaAdpcm(4));
        QVERIFY(ima.layout);
        // Only whole blocks: 1,200 frames need two blocks and a part, so two.
        QCOMPARE(ima.layout->bytesForFrames(1200), qint64(512));
    }

    void headerRoundTrips()
    {
        const WaveRead r = readBytes(imaAdpcm(2));
        QVERIFY(r.layout);
        // The source has two blocks, 1,010 frames. The copy gets a header for 256 data bytes and
        // one block of filler, so it must read back with the same format but 505 frames.
        QByteArray copy = waveHeader(*r.layout, 256);
        copy += QByteArray(256, '\x11');
        const WaveRead again = readBytes(copy);
        QVERIFY(again.layout);
        QCOMPARE(again.layout->format, r.layout->format);
        QCOMPARE(again.layout->frames(), qint64(505));
    }
};

// Runs with a QCoreApplication and no GUI. The moc output is included below because the Q_OBJECT
// class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestWaveLayout)
#include "test_wavelayout.moc"
