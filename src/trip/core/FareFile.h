#pragma once
// The fare data file of one route: a 16-bit record count followed by that many
// records of stop name, ticket number and 150 data cells, little-endian, with
// no padding. Parsing works on the whole file's bytes and returns either the
// records or the first fault found; nothing here throws.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <variant>
#include <vector>

namespace q58 {

inline constexpr int kFareCellCount = 150;
// Name length, name, ticket number, cells: a record is this plus its name.
inline constexpr int kFareRecordFixedBytes = 2 + 2 + 2 * kFareCellCount;

struct FareRecord
{
    QString stopName;
    int16_t ticketNumber = 0;
    std::array<int16_t, kFareCellCount> cells{}; // cells[0] is data cell 1

    // Cell k, 1-based (1..150).
    int16_t cell(int k) const { return cells[size_t(k - 1)]; }
    bool operator==(const FareRecord&) const = default;
};

struct FareFileError
{
    enum class Kind {
        MissingCount,    // fewer than two bytes
        NegativeCount,   // the count is below zero
        Truncated,       // the bytes end inside record `record`, in `field`
        UnencodableName, // writer: the name of `record` has no CP932 form
        NameTooLong,     // writer: the name of `record` is over 65535 bytes
        TooManyRecords,  // writer: more records than a 16-bit count holds
    };
    enum class Field { NameLength, Name, TicketNumber, Cells };

    Kind kind = Kind::MissingCount;
    int record = 0; // 1-based; 0 when no record is concerned
    Field field = Field::NameLength;
    int count = 0; // the count read, for NegativeCount

    // One line in English for tools and logs.
    QString message() const;
    bool operator==(const FareFileError&) const = default;
};

struct FareFileContents
{
    int16_t count = 0;
    std::vector<FareRecord> records;
};

// The count at offset 0, refused when missing or negative.
std::variant<int16_t, FareFileError> parseFareCount(const QByteArray& bytes);

// `count` records from offset 2 on. Bytes after the last record are ignored.
std::variant<std::vector<FareRecord>, FareFileError> parseFareRecords(const QByteArray& bytes, int count);

// Count and all its records.
std::variant<FareFileContents, FareFileError> parseFareFile(const QByteArray& bytes);

// The bytes of a file holding records in order.
std::variant<QByteArray, FareFileError> writeFareFile(const std::vector<FareRecord>& records);

} // namespace q58
