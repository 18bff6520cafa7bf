#pragma once
// How the control panel's entry becomes a fare data file and a starting row,
// and the texts the operator sees when that fails.
#include "trip/core/FareFile.h"

#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace q58 {

inline constexpr int kFareTableRows = 301;
inline constexpr int kHighestSection = 300;

// The route digits as a decimal number without leading zeros: "00012" gives
// "12", no digits or only zeros give "0". Reading stops at the first
// character that is not a digit.
QString routeNumberText(const QString& routeDigits);

// The fare data file of a route: route number text + ".hy3".
QString fareFileName(const QString& routeDigits);

// The section digits as the starting section: no digits or 0 give 1, more
// than 300 gives 300.
int startSectionFromText(const QString& sectionDigits);

// True when a file of `count` records can start at `section`; the last row is
// reached only by stepping, so a section equal to the count is refused.
constexpr bool sectionFits(int count, int section)
{
    return count - 1 >= section;
}

inline const QString kNoRouteDataMessage = QStringLiteral("指定した系統のデータがありません...");
inline const QString kZeroCountMessage =
    QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります...");
inline const QString kSectionTooLargeMessage =
    QStringLiteral("指定した区間はデータの数よりも多いです...\r\n  解決法：正しい区間を入力して下さい.");

// The operator's description of a fault in a fare data file.
QString describeFareFileError(const FareFileError& error);

// The description of a row or column outside the fare table.
QString describeSubscriptFailure(int row, int column);

// Why a read or a store failed. Failures of the file system carry the
// system's errno; faults in the data carry numbers of our own.
struct FareFailure
{
    enum class Kind {
        FileNotFound,    // the route has no fare data file
        ZeroCount,       // the file holds 0 records (refused by the reset)
        SectionTooLarge, // the section is not below the count (refused by the reset)
        FileError,       // missing folder, unreadable file
        BadData,         // no count, a negative count, a file ending inside a record
        Subscript,       // a row or column outside the table
        BadValue,        // a value that is no signed 16-bit integer
        NotOpen,         // records read with no file open
    };
    Kind kind = Kind::FileError;
    int number = 0;
    QString description;
};

inline constexpr int kErrBadFareData = 1001;
inline constexpr int kErrSubscript = 1002;
inline constexpr int kErrBadValue = 1003;
inline constexpr int kErrNotOpen = 1004;

// The text of the message box that reports a failure to the operator.
QString fareFailureMessage(const FareFailure& failure);
// What the box tells behind its details button: for a route without data,
// the file and the folder that were looked in; empty for the others.
QString fareFailureDetails(const FareFailure& failure);

// The reset's refusal of a file of `count` records for a start at `section`:
// an empty file, or a section that is not below the count.
std::optional<FareFailure> refuseFareCount(int count, int section);

// The whole fare data file at path, read at once. A missing file in an
// existing folder is FileNotFound; a missing folder and any other fault of the
// file system are FileError.
std::variant<QByteArray, FareFailure> readFareFileBytes(const QString& path);

// The count of a fare data file's bytes as the reset sees it: a file without
// a count or with a negative count is BadData.
std::variant<int16_t, FareFailure> fareCountOf(const QByteArray& bytes);

// Records of a fare data file's bytes; a file ending inside one is BadData.
std::variant<std::vector<FareRecord>, FareFailure> fareRecordsOf(const QByteArray& bytes, int count);

} // namespace q58
