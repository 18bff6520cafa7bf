/*
 * Turns a backlight decision into the panel's background image. panelPictureFor() takes a built-in
 * picture or has loadPanelPicture() read and decode the user's file, then passes the result to
 * composePanelBackground(), which fits it to the panel's size. Failures travel as error numbers:
 * openError() and readWhole() derive them from system errors, the decoder adds its own, and
 * panelPictureErrorText() words them for the message. An empty optional tells the caller to leave
 * the panel's picture alone.
 */
#include "panel/PanelPicture.h"

#include "panel/FarePanelFace.h"
#include "platform/Modal.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace q58 {
namespace {

// Past this a picture is not a panel face and is refused as too large to
// hold, file and decoded image alike.
constexpr qint64 kMaxPictureBytes = qint64(256) << 20;

// Owns the descriptor, so every return in readWhole() closes it. Copying is barred because two
// owners would close the same number twice.
class Fd
{
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

int openError(int err)
{
    switch (err) {
    case ENOENT:
        return picerr::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return picerr::kPathNotFound;
    case ENXIO:
    case ENODEV:
    case EISDIR:
        return picerr::kDeviceUnavailable;
    case EIO:
        return picerr::kDeviceIo;
    case ENOMEM:
        return picerr::kOutOfMemory;
    default: // EACCES, EPERM and whatever else keeps the file closed to us
        return picerr::kFileAccess;
    }
}

struct ReadResult
{
    QByteArray bytes;
    int error = 0;
};

ReadResult readWhole(const QString& path)
{
    if (path.isEmpty()) return {{}, picerr::kFileNotFound};
    // Non-blocking so a FIFO typed as a picture cannot hang the panel.
    const Fd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) return {{}, openError(errno)};
    struct stat st
    {
    };
    // Asks about the opened descriptor, not the path, so type and size belong to the very file
    // read below. A folder, FIFO or device gives kDeviceUnavailable.
    if (::fstat(fd.get(), &st) != 0) return {{}, picerr::kDeviceIo};
    if (!S_ISREG(st.st_mode)) return {{}, picerr::kDeviceUnavailable};
    if (st.st_size > kMaxPictureBytes) return {{}, picerr::kOutOfMemory};

    ReadResult r;
    r.bytes.resize(qsizetype(st.st_size));
    qsizetype done = 0;
    // One read may deliver less than asked for, so it goes on from done until the buffer is full.
    // A read interrupted by a signal is simply repeated.
    while (done < r.bytes.size()) {
        const ssize_t n = ::read(fd.get(), r.bytes.data() + done, size_t(r.bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {{}, errno == ENOMEM ? picerr::kOutOfMemory : picerr::kDeviceIo};
        if (n == 0) break; // shrank while reading: decode what is there
        done += n;
    }
    r.bytes.truncate(done);
    return r;
}

bool offeredFormat(const QByteArray& format)
{
    // The name is what the reader recognised in the bytes, as it is given only a buffer: a PNG
    // renamed to .bmp is still refused.
    return format == "bmp" || format == "gif" || format == "jpeg" || format == "jpg";
}

QString appendedText(int error)
{
    switch (error) {
    case 7:
    case 28:
    case 51:
        return QStringLiteral(
            "　内部的なエラーです。ミトランへ報告してください。エラー場所：frmCtl.Option4_Click()");
    case 53:
    case 75:
    case 76:
        return QStringLiteral("　画像ファイルが見つからないか、指定している場所が不正です。");
    case 57:
    case 68:
        return QStringLiteral("　デバイスエラーもしくは準備が出来ていません。");
    case 481:
        return QStringLiteral("　指定した画像の内容が不正です。この部分では扱えません。");
    default:
        // Other numbers get no explanation; the message then ends with the error code.
        return QString();
    }
}

} // namespace

bool isExistingFile(const QString& path)
{
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    // A link is followed, so one whose target is gone counts as no file.
    return info.exists() && !info.isDir();
}

PictureLoad loadPanelPicture(const QString& path)
{
    try {
        ReadResult file = readWhole(path);
        if (file.error) return {QImage(), file.error};
        QBuffer buffer(&file.bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        if (!reader.canRead() || !offeredFormat(reader.format())) return {QImage(), picerr::kInvalidPicture};
        const QSize size = reader.size();
        // Checked before decoding, at four bytes a pixel: 8000×8000 needs 256,000,000 bytes and
        // passes the limit of 268,435,456, while 10000×10000 needs 400,000,000 and is refused. The
        // 64-bit product keeps huge dimensions from overflowing.
        if (size.isValid() && qint64(size.width()) * size.height() * 4 > kMaxPictureBytes)
            return {QImage(), picerr::kOutOfMemory};
        // The reader takes its limit in megabytes: 268,435,456 >> 20 is 256. It also covers
        // pictures whose size is not known beforehand.
        reader.setAllocationLimit(int(kMaxPictureBytes >> 20));
        QImage image = reader.read();
        if (image.isNull()) return {QImage(), picerr::kInvalidPicture};
        return {image, 0};
    } catch (const std::bad_alloc&) {
        return {QImage(), picerr::kOutOfMemory};
    }
}

QString panelPictureErrorText(int error)
{
    return QStringLiteral("エラーです。\r\n\r\nエラーコード：") + QString::number(error) +
           appendedText(error);
}

void showPanelPictureError(int error, QWidget* owner)
{
    messageBox(panelPictureErrorText(error), MsgButtons::Ok, MsgIcon::Stop, QStringLiteral("エラー"), owner);
}

QImage composePanelBackground(const QImage& picture, const QColor& grey)
{
    // An opaque picture of the panel's size covers the grey: it is the
    // background as it is, shared rather than copied.
    if (picture.format() == QImage::Format_RGB32 && picture.size() == QSize(kPanelWidth, kPanelHeight))
        return picture;
    QImage face(kPanelWidth, kPanelHeight, QImage::Format_RGB32);
    face.fill(grey);
    if (!picture.isNull()) {
        // Transparent parts of the picture let the grey through, and what lies beyond the face is
        // cut off.
        QPainter p(&face);
        p.drawImage(0, 0, picture);
    }
    return face;
}

std::optional<QImage> panelPictureFor(const backlight::Decision& decision,
                                      const std::array<QImage, 3>& builtInPictures, QWidget* owner)
{
    using backlight::Source;
    switch (decision.source) {
    case Source::BuiltIn:
        if (decision.builtIn < 0 || decision.builtIn >= int(builtInPictures.size())) return std::nullopt;
        return composePanelBackground(builtInPictures[size_t(decision.builtIn)]);
    case Source::UserFile: {
        // A path with no file keeps the present picture without a message; only a file that is
        // found but cannot be loaded is reported.
        if (!isExistingFile(decision.path)) return std::nullopt;
        const PictureLoad load = loadPanelPicture(decision.path);
        if (!load.ok()) {
            showPanelPictureError(load.error, owner);
            return std::nullopt;
        }
        return composePanelBackground(load.image);
    }
    case Source::None:
        break;
    }
    return std::nullopt;
}

} // namespace q58
