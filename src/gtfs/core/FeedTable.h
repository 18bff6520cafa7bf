#pragma once
// A table the feed must have, opened as a stream, its header read and
// checked for the columns the reader needs.
#include "gtfs/core/FeedSource.h"
#include "gtfs/core/GtfsCsv.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace q58::gtfs {

class FeedTable
{
public:
    FeedTable(FeedSource& feed, const QString& name, std::initializer_list<std::string_view> required);
    FeedTable(const FeedTable&) = delete;
    FeedTable& operator=(const FeedTable&) = delete;

    // Set when the file is missing or unreadable, or its header is faulty.
    const std::optional<FeedError>& fault() const { return m_fault; }
    // Positioned after the header; to be read only without a fault.
    CsvTable& table() { return m_table; }

private:
    std::optional<FeedError> m_fault;
    CsvTable m_table;
};

// A table the feed may have: read, as a stream, by `read` when it is there
// (each call opens it anew, so two readers may each take one pass).
std::optional<FeedError> readOptionalTable(FeedSource& feed, const QString& name,
                                           const std::function<std::optional<FeedError>(CsvTable&)>& read);

} // namespace q58::gtfs
