#pragma once
// The support library: dialogs, pickers, the operating system's name,
// byte-wise string functions and the bridge to ticket-preview plug-ins.
// Dialogs go through the modal seam (platform/Modal.h); the plug-in bridge
// is implemented by the preview module (src/preview/PluginBridge.cpp).
#include "platform/Modal.h"
#include "platform/core/ByteString.h"
#include "platform/core/PluginInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

class QWidget;
class QPainter;
class QComboBox;
class QPlainTextEdit;

namespace q58 {

// Edits a digit's zero mode, shift and fill-zero. Non-zero (1) when accepted.
int32_t Call_dlg100(QWidget* owner, int16_t digitCount, int16_t& zeroMode, int16_t& shift, int16_t& fillZero);
// Shows text in a box with OK; returns when it is closed.
void Call_dlg110(QWidget* owner, int32_t kind, const QString& text);
// Date picker; non-zero when the record's year, month and day hold the choice.
int32_t Call_dlg111(QWidget* owner, SystemTime& date);
// Colour picker seeded with colour (0xBBGGRR) and the custom colour table.
int32_t Tolva3ChooseColor(QWidget* owner, int32_t& colour, CustomColours& custom);
// File picker. filter is description/pattern pairs each ended by NUL, with a
// final NUL. Returns the chosen path, empty when cancelled.
QString Tolva3FileDlg(QWidget* owner, int32_t flags, const QByteArray& filter, const QString& initial,
                      const QString& title);
QString Tolva3FolderDlg(QWidget* owner, const QString& prompt);
// The operating system's name.
QString GetOsInfo();

// Splits a NUL-separated filter list into dialog filters.
QList<FileFilter> parseFilterList(const QByteArray& filter);

// 0 when the file is not a plug-in or is invalid; otherwise info is filled.
int32_t Tolva4_GetPlgInfo(const QString& path, PluginInfo& info);
void Tolva4_SetPlgComment(const QString& path, QPlainTextEdit* box);
void Tolva4_SetCorpAddList(const QString& path, QComboBox* list);
void Tolva4_DrawSeiriken(const QString& path, QPainter& dc, const QString& stopName, const QString& date,
                         const QString& time, int32_t route, int16_t ticketNumber, int16_t rowIndex,
                         int16_t companyIndex);

} // namespace q58
