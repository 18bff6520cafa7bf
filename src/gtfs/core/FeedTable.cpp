/*
 * Opens feed tables as CsvTable readers: a required table has its header read at construction and
 * keeps any fault, while an absent optional one simply yields no error.
 */
#include "gtfs/core/FeedTable.h"

namespace q58::gtfs {
namespace {

std::unique_ptr<ByteStream> streamOrFault(FeedSource& feed, const QString& name,
                                          std::optional<FeedError>& fault)
{
    auto opened = openRequired(feed, name);
    if (auto* e = std::get_if<FeedError>(&opened)) {
        fault = std::move(*e);
        // An empty stream lets m_table be constructed all the same; the fault set above keeps its
        // header from being read.
        return std::make_unique<BytesStream>(QByteArray());
    }
    return std::get<std::unique_ptr<ByteStream>>(std::move(opened));
}

} // namespace

// m_fault is written while m_table is being initialised, so it must stay declared before m_table.
FeedTable::FeedTable(FeedSource& feed, const QString& name, std::initializer_list<std::string_view> required)
    : m_table(name, streamOrFault(feed, name, m_fault))
{
    if (!m_fault) m_fault = m_table.readHeader(required);
}

std::optional<FeedError> readOptionalTable(FeedSource& feed, const QString& name,
                                           const std::function<std::optional<FeedError>(CsvTable&)>& read)
{
    auto opened = feed.open(name);
    if (auto* e = std::get_if<FeedError>(&opened)) return std::move(*e);
    auto& stream = std::get<std::unique_ptr<ByteStream>>(opened);
    if (!stream) return std::nullopt;
    CsvTable table(name, std::move(stream));
    return read(table);
}

} // namespace q58::gtfs
