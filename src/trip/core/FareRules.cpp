/*
 * Turns the digits entered for route and section into a file name and a starting row, and faults
 * met on the way into a FareFailure with Japanese text for the operator. The stages feed one
 * another: readFareFileBytes gives the bytes, fareCountOf takes the count from them,
 * refuseFareCount weighs that count against the section, and fareRecordsOf parses the records.
 * Failures are handed back as values, and nothing is kept between calls.
 */
#include "trip/core/FareRules.h"

#include "platform/core/RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

namespace q58 {

// Works on text, so an entry of any length cannot overflow. A zero is skipped only while nothing
// has been taken yet: "0070a5" skips two zeros, takes 7 and 0, stops at the letter and gives "70".
QString routeNumberText(const QString& routeDigits)
{
    QString out;
    for (const QChar c : routeDigits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        if (out.isEmpty() && c == QLatin1Char('0')) continue;
        out.append(c);
    }
    return out.isEmpty() ? QStringLiteral("0") : out;
}

QString fareFileName(const QString& routeDigits)
{
    return routeNumberText(routeDigits) + QStringLiteral(".hy3");
}

// The cap holds n at 301, so the next step reaches at most 301 * 10 + 9 = 3019 and a long entry
// cannot overflow. "999" goes 9, 99, 301 and ends as 300.
int startSectionFromText(const QString& sectionDigits)
{
    int n = 0;
    for (const QChar c : sectionDigits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        // Past the highest section the exact value no longer matters.
        n = std::min(n * 10 + (c.unicode() - '0'), kHighestSection + 1);
    }
    // Zero covers an empty entry, one that starts with another character and one of zeros alone.
    if (n == 0) return 1;
    return std::min(n, kHighestSection);
}

QString describeFareFileError(const FareFileError& error)
{
    using Kind = FareFileError::Kind;
    using Field = FareFileError::Field;
    switch (error.kind) {
    case Kind::MissingCount:
        return QStringLiteral("運賃データにデータの数がありません (ファイルが短すぎます)");
    case Kind::NegativeCount:
        return QStringLiteral("運賃データのデータの数が正しくありません (%1)").arg(error.count);
    case Kind::Truncated: {
        QString where;
        switch (error.field) {
        case Field::NameLength:
        // A file ending in the name's length or in the name itself reads the same to the operator.
        case Field::Name:
            where = QStringLiteral("停留所名");
            break;
        case Field::TicketNumber:
            where = QStringLiteral("整理券番号");
            break;
        case Field::Cells:
            where = QStringLiteral("運賃");
            break;
        }
        return QStringLiteral("運賃データが %1 件目の%2の途中で終わっています").arg(error.record).arg(where);
    }
    case Kind::UnencodableName:
        return QStringLiteral("%1 件目の停留所名に Shift-JIS で書けない文字があります").arg(error.record);
    case Kind::NameTooLong:
        return QStringLiteral("%1 件目の停留所名が長すぎます").arg(error.record);
    case Kind::TooManyRecords:
        return QStringLiteral("データの数が多すぎます");
    }
    return QString();
}

// Columns run to 150 + 2 = 152, two past the number of data cells.
QString describeSubscriptFailure(int row, int column)
{
    return QStringLiteral("運賃表の範囲外です (行 %1, 列 %2; 行は 1..%3, 列は 1..%4)")
        .arg(row)
        .arg(column)
        .arg(kFareTableRows)
        .arg(kFareCellCount + 2);
}

namespace {

FareFailure failure(FareFailure::Kind kind, int number, const QString& description)
{
    return FareFailure{kind, number, description};
}

// Parsing faults share the number 1001; the description tells them apart.
FareFailure badData(const FareFileError& e)
{
    return failure(FareFailure::Kind::BadData, kErrBadFareData, describeFareFileError(e));
}

} // namespace

// For a missing file the description holds the paths looked in, so the box shows a fixed sentence
// and fareFailureDetails supplies the paths.
QString fareFailureMessage(const FareFailure& f)
{
    switch (f.kind) {
    case FareFailure::Kind::FileNotFound:
        return kNoRouteDataMessage;
    case FareFailure::Kind::ZeroCount:
        return kZeroCountMessage;
    case FareFailure::Kind::SectionTooLarge:
        return kSectionTooLargeMessage;
    default:
        return f.description;
    }
}

QString fareFailureDetails(const FareFailure& f)
{
    return f.kind == FareFailure::Kind::FileNotFound ? f.description : QString();
}

std::optional<FareFailure> refuseFareCount(int count, int section)
{
    // Asked first because a count of 0 also fails sectionFits for a section from 1 up and would
    // get the other message. With 20 records, section 19 passes (19 >= 19) and section 20 is
    // refused.
    if (count == 0) return failure(FareFailure::Kind::ZeroCount, 0, kZeroCountMessage);
    if (!sectionFits(count, section))
        return failure(FareFailure::Kind::SectionTooLarge, 0, kSectionTooLargeMessage);
    return std::nullopt;
}

std::variant<QByteArray, FareFailure> readFareFileBytes(const QString& path)
{
    const QFileInfo info(path);
    const QString native = QDir::toNativeSeparators(path);
    if (!info.exists()) {
        // Only a missing file in an existing folder means the route has no data.
        if (!QFileInfo(info.absolutePath()).isDir())
            return failure(FareFailure::Kind::FileError, ENOENT,
                           QStringLiteral("フォルダーが見つかりません: %1")
                               .arg(QDir::toNativeSeparators(info.absolutePath())));
        // This and the missing folder both carry ENOENT, so a caller has to go by the kind.
        return failure(FareFailure::Kind::FileNotFound, ENOENT,
                       QStringLiteral("探したファイル: %1\n探したフォルダー: %2\n"
                                      "フォルダーは「設定...」の「運賃データと　放送用データ」で選べます。")
                           .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath())));
    }
    auto read = readRegularFile(path);
    if (const auto* e = std::get_if<ReadFailure>(&read)) {
        switch (e->kind) {
        case ReadFailure::Kind::NotRegular:
            return failure(FareFailure::Kind::FileError, EISDIR,
                           QStringLiteral("ファイルではありません: %1").arg(native));
        case ReadFailure::Kind::Denied:
            return failure(FareFailure::Kind::FileError, EACCES,
                           QStringLiteral("ファイルへのアクセスが拒否されました: %1").arg(native));
        // exists() passed above, so a file missing by now went away in between; it is reported as
        // a failed read, not as a route without data.
        case ReadFailure::Kind::Missing:
        case ReadFailure::Kind::Failed:
            break;
        }
        return failure(FareFailure::Kind::FileError, EIO,
                       QStringLiteral("ファイルを開けません: %1").arg(native));
    }
    return std::move(std::get<QByteArray>(read));
}

// A count of 0 passes here; refuseFareCount is what turns it down.
std::variant<int16_t, FareFailure> fareCountOf(const QByteArray& bytes)
{
    const auto count = parseFareCount(bytes);
    if (const auto* e = std::get_if<FareFileError>(&count)) return badData(*e);
    return std::get<int16_t>(count);
}

std::variant<std::vector<FareRecord>, FareFailure> fareRecordsOf(const QByteArray& bytes, int count)
{
    // Left non-const so that the move below really moves; from a const variant it would copy the
    // whole vector.
    auto records = parseFareRecords(bytes, count);
    if (const auto* e = std::get_if<FareFileError>(&records)) return badData(*e);
    return std::move(std::get<std::vector<FareRecord>>(records));
}

} // namespace q58
