// The support library's plug-in calls, served by ticket designs read from
// the plug-in file. A design is parsed once per file version: the display
// update draws it for every row shown.
#include "platform/SupportLibrary.h"
#include "platform/core/RegularFile.h"
#include "preview/PluginRenderer.h"
#include "preview/core/PluginDesign.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPainter>
#include <QPlainTextEdit>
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

int32_t Tolva4_GetPlgInfo(const QString& path, PluginInfo& info)
{
    const std::shared_ptr<const PluginDesign> design = loadDesign(path);
    if (!design) return 0;
    // Reserved is not read by callers; it stays as they zeroed it.
    const int32_t reserved = info.Reserved;
    info = design->properties;
    info.Reserved = reserved;
    return 1;
}

void Tolva4_SetPlgComment(const QString& path, QPlainTextEdit* box)
{
    if (!box) return;
    const std::shared_ptr<const PluginDesign> design = loadDesign(path);
    box->setPlainText(design ? design->notes : QString());
}

void Tolva4_SetCorpAddList(const QString& path, QComboBox* list)
{
    if (!list) return;
    list->clear();
    if (const std::shared_ptr<const PluginDesign> design = loadDesign(path))
        list->addItems(design->companies);
}

void Tolva4_DrawSeiriken(const QString& path, QPainter& dc, const QString& stopName, const QString& date,
                         const QString& time, int32_t route, int16_t ticketNumber, int16_t rowIndex,
                         int16_t companyIndex)
{
    const std::shared_ptr<const PluginDesign> design = loadDesign(path);
    if (!design || !dc.isActive()) return;
    renderTicket(dc, *design,
                 TicketValues{stopName, date, time, route, ticketNumber, rowIndex, companyIndex});
}

} // namespace q58
