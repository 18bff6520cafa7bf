/*
 * Prints a route's announcement file as numbered lines, one per entry, each split into runs tagged
 * with their language. announce checks the folder and the route digits, finds and parses the
 * announcement file, loads the folder's reading table, then passes each entry through marked. An
 * error in the announcement file ends the command, while reading table warnings are passed on and
 * the listing still follows.
 */
#include "AnnounceCommand.h"

#include "Commands.h"

#include "Output.h"
#include "sound/core/AnnouncementFile.h"
#include "sound/core/ReadingTable.h"
#include "sound/core/SpeechRuns.h"
#include "trip/core/FareRules.h"

#include <QDir>
#include <QFileInfo>

namespace q58::hy3 {
namespace {

QString marked(const QString& text, const ReadingTable& readings)
{
    // The readings go in before the split, so the runs and their tags come from the replaced text,
    // not from the text in the file.
    QStringList parts;
    for (const SpeechRun& run : speechRuns(readings.apply(text)))
        parts << languageTag(run.language) + QStringLiteral(": ") + run.text;
    return parts.join(QLatin1Char('\t'));
}

QString announcementError(AnnouncementError e)
{
    switch (e) {
    case AnnouncementError::NoFile:
        return QStringLiteral("no such file, or it cannot be read");
    case AnnouncementError::Empty:
        return QStringLiteral("no lines");
    case AnnouncementError::MissingField:
        return QStringLiteral("fewer than three fields");
    case AnnouncementError::ExtraField:
        return QStringLiteral("more than three fields (a comma outside quotes)");
    case AnnouncementError::BadQuote:
        return QStringLiteral("a quote that does not close, or text after it");
    case AnnouncementError::BadFlag:
        return QStringLiteral("a flag that is not a 16-bit whole number");
    case AnnouncementError::TooLarge:
        return QStringLiteral("larger than an announcement file may be");
    }
    return {};
}

} // namespace

int announce(const QStringList& args)
{
    if (args.size() != 2 || args[1].isEmpty()) {
        std::fputs("usage: hy3tool announce FOLDER ROUTE\n", stderr);
        return 2;
    }
    const QString& folder = args[0];
    if (!QFileInfo(folder).isDir()) return fail(folder, QStringLiteral("no such folder"));
    // ROUTE becomes part of a file name, so only ASCII digits pass. An empty one would slip
    // through this loop, which is why the usage test above refuses it.
    for (const QChar c : args[1]) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return fail(QStringLiteral("announce"), QStringLiteral("ROUTE is digits"));
    }
    const QString tapePath = findNoCase(folder, routeNumberText(args[1]) + QStringLiteral("tp.csv"));
    const AnnouncementFile file = readAnnouncementFile(tapePath);
    if (!file.ok()) {
        // An errorLine of 0 belongs to no single line, so the message then goes out without a line
        // prefix.
        const QString where =
            file.errorLine > 0 ? QStringLiteral("line %1: ").arg(file.errorLine) : QString();
        return fail(tapePath, where + announcementError(*file.error));
    }
    const QString tablePath = findNoCase(folder, QString::fromLatin1(kReadingTableFile));
    const ReadingTableRead readings = readReadingTable(tablePath);
    for (const QString& w : readings.warnings)
        warn(tablePath, w);
    QString text;
    // Numbers start at 1 and count entries, not lines of the file.
    for (qsizetype i = 0; i < file.entries.size(); ++i)
        text += QString::number(i + 1) + QLatin1Char('\t') +
                oneLine(marked(file.entries[i].text, readings.table)) + QLatin1Char('\n');
    out(text);
    return 0;
}

} // namespace q58::hy3
