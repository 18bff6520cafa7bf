#pragma once
// Panel pictures: the user's picture files (BMP, GIF, JPEG), read afresh each
// time a backlight state is applied, and the background they make on the
// fare panel. Failures carry the error numbers the panel's message shows.
#include "panel/core/Backlight.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <array>
#include <optional>

class QWidget;

namespace q58 {

// Where a user picture does not reach: the grey of a plain window face. A
// fixed value rather than the desktop theme's, so a small picture looks the
// same everywhere.
inline const QColor kPanelGrey(0xF0, 0xF0, 0xF0);

// True when something other than a folder is found at path (a file, a
// device), so that an unreadable file typed as a picture is reported by the
// loader rather than silently ignored. A folder, like an empty path (an
// erased path box), counts as no file and leaves the panel as it is.
bool isExistingFile(const QString& path);

namespace picerr {
inline constexpr int kOutOfMemory = 7;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIo = 57;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kFileAccess = 75;
inline constexpr int kPathNotFound = 76;
inline constexpr int kInvalidPicture = 481;
} // namespace picerr

struct PictureLoad
{
    QImage image; // null on failure
    int error = 0;
    bool ok() const { return error == 0; }
};

// Reads and decodes the file, never cached. Missing file or folder 53/76,
// no permission 75, read failure 57, a folder or device instead of a file 68,
// not a BMP/GIF/JPEG picture 481, too large to hold 7.
PictureLoad loadPanelPicture(const QString& path);

// "エラーです。" CRLF CRLF "エラーコード：" n, then the text for n.
QString panelPictureErrorText(int error);
void showPanelPictureError(int error, QWidget* owner = nullptr);

// The panel's background: picture at its own size from the top-left, cut at
// the panel's size, grey where it does not reach.
QImage composePanelBackground(const QImage& picture, const QColor& grey = kPanelGrey);

// The background a backlight decision gives, or nullopt when the panel keeps
// its picture (a user file that is not there, a failed load after its
// message, an unknown state). builtInPictures: the panel's built-in pictures.
std::optional<QImage> panelPictureFor(const backlight::Decision& decision,
                                      const std::array<QImage, 3>& builtInPictures, QWidget* owner = nullptr);

} // namespace q58
