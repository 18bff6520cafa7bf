#pragma once
// What the rest of the program asks of a ticket-preview plug-in: its
// properties, notes and companies, and the ticket drawn. Each call reads the
// file at path (parsed once per file version); an empty path, a missing or
// refused file gives nothing.
#include "preview/core/PluginInfo.h"
#include "preview/core/TicketFields.h"

#include <QString>
#include <QStringList>
#include <optional>

class QPainter;

namespace q58 {

std::optional<PluginInfo> pluginInfo(const QString& path);
// The notes, lines joined with line feeds.
QString pluginNotes(const QString& path);
// The company names in file order.
QStringList pluginCompanies(const QString& path);
// Draws the ticket at the painter's origin; nothing for a refused file or an
// inactive painter.
void drawTicket(const QString& path, QPainter& painter, const TicketValues& values);

} // namespace q58
