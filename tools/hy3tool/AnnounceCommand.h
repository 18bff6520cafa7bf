#pragma once
// hy3tool announce: a route's announcements as the speech will say them.
#include <QStringList>

namespace q58::hy3 {

// FOLDER ROUTE: each entry of the route's announcement file, numbered, with
// the folder's reading table applied and its runs marked ja or en.
int announce(const QStringList& args);

} // namespace q58::hy3
