// The plug-in calls, served by ticket designs read from the plug-in file. A
// design is parsed once per file version: the display update draws it for
// every row shown.
#include "preview/PluginCalls.h"

#include "platform/core/RegularFile.h"
#include "preview/PluginRenderer.h"
#include "preview/core/PluginDesign.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <vector>

namespace q58 {

namespace {

struct CachedDesign
{
    QString path;
    qint64 size = 0;
    qint64 modified = 0;                        // ms since the epoch
    std::shared_ptr<const PluginDesign> design; // null: the file was refused
};

constexpr std::size_t kCacheSize = 8;

// Most recently used first; touched on the GUI thread only.
std::vector<CachedDesign>& cache()
{
    static std::vector<CachedDesign> entries;
    return entries;
}

std::shared_ptr<const PluginDesign> readDesign(const QString& path, qint64 size)
{
    if (size > kMaxDesignBytes) return nullptr;
    const auto read = readRegularFile(path, kMaxDesignBytes);
    if (!std::holds_alternative<QByteArray>(read)) return nullptr;
    DesignOrError parsed = parsePluginDesign(std::get<QByteArray>(read));
    if (auto* design = std::get_if<PluginDesign>(&parsed))
        return std::make_shared<const PluginDesign>(std::move(*design));
    return nullptr;
}

// The design in the file, or null when there is none: an empty path, no
// regular file, or a file that is not a valid design.
std::shared_ptr<const PluginDesign> loadDesign(const QString& path)
{
    if (path.isEmpty()) return nullptr;
    const QFileInfo info(path);
    if (!info.isFile()) return nullptr;
    const QString key = info.absoluteFilePath();
    const qint64 size = info.size();
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    std::vector<CachedDesign>& entries = cache();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->path != key) continue;
        if (it->size == size && it->modified == modified) {
            std::rotate(entries.begin(), it, it + 1);
            return entries.front().design;
        }
        entries.erase(it);
        break;
    }
    CachedDesign entry{key, size, modified, readDesign(path, size)};
    entries.insert(entries.begin(), entry);
    if (entries.size() > kCacheSize) entries.pop_back();
    return entry.design;
}

} // namespace

std::optional<PluginInfo> pluginInfo(const QString& path)
{
    const std::shared_ptr<const PluginDesign> design = loadDesign(path);
    if (!design) return std::nullopt;
    return design->properties;
}

QString pluginNotes(const QString& path)
{
    const std::shared_ptr<const PluginDesign> design = loadDesign(path);
    return design ? design->notes : QString();
}

QStringList pluginCompanies(const QString& path)
{
    const std::shared_ptr<const PluginDesign> design = loadDesign(path);
    return design ? design->companies : QStringList();
}

void drawTicket(const QString& path, QPainter& painter, const TicketValues& values)
{
    const std::shared_ptr<const PluginDesign> design = loadDesign(path);
    if (!design || !painter.isActive()) return;
    renderTicket(painter, *design, values);
}

} // namespace q58
