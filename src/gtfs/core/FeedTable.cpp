/*
 * Reads a required member and its header in one construction step, keeping the first fault from
 * either.
 */
#include "gtfs/core/FeedTable.h"

namespace q58::gtfs {
namespace {

QByteArray bytesOrFault(FeedSource& feed, const QString& name, std::optional<FeedError>& fault)
{
    auto read = readRequired(feed, name);
    if (auto* e = std::get_if<FeedError>(&read)) {
        fault = std::move(*e);
        return QByteArray();
    }
    return std::get<QByteArray>(std::move(read));
}

} // namespace

// Relies on the member order in the class: m_fault exists before bytesOrFault writes to it,
// m_bytes before m_table refers to it.
FeedTable::FeedTable(FeedSource& feed, const QString& name, std::initializer_list<std::string_view> required)
    : m_bytes(bytesOrFault(feed, name, m_fault)), m_table(name, m_bytes)
{
    if (!m_fault) m_fault = m_table.readHeader(required);
}

} // namespace q58::gtfs
