/*
 * Converts fare data files to CSV and back, and tests a route and section against the reset rules.
 * dump and make load their input whole through readAll, and each later step gives a variant or an
 * optional whose failure ends the command through fail. check hands the file's bytes to checkReset
 * and prints the verdict. findNoCase is the file lookup shared with other commands.
 */
#include "Commands.h"

#include "Output.h"
#include "platform/core/RegularFile.h"
#include "platform/core/SafeWrite.h"
#include "trip/core/FareCsv.h"
#include "trip/core/FareRules.h"
#include "trip/core/ResetCheck.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace q58::hy3 {
namespace {

// On false, error holds the reason and bytes is left untouched. A folder is tested for first so
// that it gets its own message.
bool readAll(const QString& path, QByteArray& bytes, QString& error)
{
    if (QFileInfo(path).isDir()) {
        error = QStringLiteral("is a folder");
        return false;
    }
    auto read = readRegularFile(path);
    if (const auto* e = std::get_if<ReadFailure>(&read)) {
        error = e->reason;
        return false;
    }
    bytes = std::move(std::get<QByteArray>(read));
    return true;
}

// An empty string passes, so check hands an empty ROUTE or SECTION on to the functions that
// interpret it.
bool allDigits(const QString& s)
{
    for (const QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    }
    return true;
}

} // namespace

// The file of that name in the folder, letter case aside, as the emulator
// finds it; the name as given when there is none.
QString findNoCase(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    const QStringList found = dir.entryList(QDir::Files | QDir::Readable, QDir::Name);
    // With several names that differ only in letter case, the first in the sorted listing wins.
    // For example, 12tp.csv matches 12TP.CSV. The fallback is still a path in the folder, so a
    // later read error names the file that was sought.
    for (const QString& f : found) {
        if (f.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(f);
    }
    return dir.filePath(name);
}

// Returns the status for wrong arguments, so a command can print the text and leave in one
// statement.
int usage()
{
    std::fputs(
        "usage: hy3tool dump FILE.hy3\n"
        "       hy3tool make IN.csv OUT.hy3\n"
        "       hy3tool check FILE.hy3|FOLDER ROUTE SECTION\n"
        "       hy3tool design FILE.4SP\n"
        "       hy3tool gtfs list FEED [--json]\n"
        "       hy3tool gtfs import FEED --trip TRIP_ID --route NUMBER [--out FOLDER] [--group] [--force]\n"
        "       hy3tool announce FOLDER ROUTE\n"
        "       hy3tool nmea FOLDER ROUTE [--speed M/S] [--dwell SECONDS] [--jitter METRES] [--dark "
        "FROM-TO]\n",
        stderr);
    return 2;
}

int dump(const QStringList& args)
{
    if (args.size() != 1) return usage();
    const QString& path = args[0];
    QByteArray bytes;
    QString error;
    if (!readAll(path, bytes, error)) return fail(path, error);
    const auto parsed = parseFareFile(bytes);
    if (const auto* e = std::get_if<FareFileError>(&parsed)) return fail(path, e->message());
    const auto& records = std::get<FareFileContents>(parsed).records;
    out(fareRecordsToCsv(records));

    // Say so when making the file back from this CSV would give other bytes.
    const auto again = writeFareFile(records);
    // The CSV is already out, so this can only add a warning; if the records cannot be written
    // back, nothing is said. The length is compared only once the start of the file matches, which
    // makes the difference a count of trailing bytes: 1010 bytes read against 1000 written back
    // warns of 10.
    if (const auto* b = std::get_if<QByteArray>(&again)) {
        if (!bytes.startsWith(*b))
            warn(path, QStringLiteral("a stop name does not convert back to the same bytes"));
        else if (bytes.size() > b->size())
            warn(path,
                 QStringLiteral("%1 bytes after the last record are left out").arg(bytes.size() - b->size()));
    }
    return 0;
}

int make(const QStringList& args)
{
    if (args.size() != 2) return usage();
    const QString& in = args[0];
    const QString& outPath = args[1];
    QByteArray bytes;
    QString error;
    if (!readAll(in, bytes, error)) return fail(in, error);
    // bytes is moved from here and must not be read afterwards.
    const std::optional<QString> text = fareCsvText(std::move(bytes));
    if (!text) return fail(in, QStringLiteral("not UTF-8 text"));
    const auto records = fareRecordsFromCsv(*text);
    if (const auto* e = std::get_if<QString>(&records)) return fail(in, *e);
    const auto written = writeFareFile(std::get<std::vector<FareRecord>>(records));
    if (const auto* e = std::get_if<FareFileError>(&written)) return fail(in, e->message());

    // The write comes last, so a failed conversion never touches the output path.
    if (const auto failed = writeFileSafely(outPath, std::get<QByteArray>(written)))
        return fail(outPath, failed->reason);
    return 0;
}

int check(const QStringList& args)
{
    if (args.size() != 3) return usage();
    const QString& where = args[0];
    const QString& route = args[1];
    const QString& sectionText = args[2];
    if (!allDigits(route) || !allDigits(sectionText))
        return fail(QStringLiteral("check"), QStringLiteral("ROUTE and SECTION are digits"));

    // Only a folder needs ROUTE to name the file; a file path is used as given, though ROUTE must
    // still be digits.
    const QString path = QFileInfo(where).isDir() ? QDir(where).filePath(fareFileName(route)) : where;
    // The result of the read is not tested here: it goes straight to checkReset, and the verdict
    // decides what is printed.
    const ResetVerdict verdict = checkReset(readFareFileBytes(path), startSectionFromText(sectionText));
    if (!verdict.ok) {
        out(verdict.message + QLatin1Char('\n'));
        return 1;
    }
    // The section is printed as converted, not as typed, so the line shows the number that was
    // checked.
    out(QStringLiteral("OK section %1 of %2: %3\n")
            .arg(startSectionFromText(sectionText))
            .arg(verdict.count)
            .arg(verdict.stopName));
    return 0;
}

} // namespace q58::hy3
