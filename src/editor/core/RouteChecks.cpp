/*
 * Derives what the editor tells about a route from its rows alone, changing nothing. Names are
 * measured by their Shift-JIS length against the panel's layout, and a reset is judged on the
 * bytes the rows would be saved as. findings walks the rows once, using TicketIndex to know which
 * fares are due and a list of falling fares computed beforehand. frameForRow turns one row into a
 * panel frame.
 */
#include "editor/core/RouteChecks.h"

#include "controls/core/StopNameLayout.h"
#include "platform/core/ShiftJis.h"
#include "trip/core/FareFalls.h"

#include <algorithm>

namespace q58::editor {

NameFit nameFit(const QString& name)
{
    const auto bytes = sjis::encode(name);
    if (!bytes) return NameFit::NoShiftJis;
    // The length is capped while still a qsizetype, so the narrowing to int32_t cannot overflow on
    // a huge name.
    const auto size = int32_t(std::min<qsizetype>(bytes->size(), stopname::shownByteLimit(false)));
    // The name alone is tried before the name with its prefix, so the stronger verdict is the one
    // returned.
    if (stopname::layoutFor(size, false).scrolls) return NameFit::Scrolls;
    if (stopname::layoutFor(size, true).scrolls) return NameFit::ScrollsWithPrefix;
    return NameFit::Fits;
}

QString shortName(const QString& name, qsizetype most)
{
    if (name.size() <= most) return name;
    qsizetype cut = most;
    // If the last unit kept is the first half of a pair, it goes too: with most = 40 and a pair at
    // units 39 and 40, 39 units remain before the "…".
    if (cut > 0 && name[cut - 1].isHighSurrogate()) --cut;
    return name.left(cut) + QStringLiteral("…");
}

QString nameFitText(NameFit fit)
{
    // Without a default case the compiler can warn when a new NameFit value is not handled; the
    // return below covers the end of the function.
    switch (fit) {
    case NameFit::Fits:
        return QString();
    case NameFit::ScrollsWithPrefix:
        return QStringLiteral("「次は」付きではパネルに収まらず、スクロールします");
    case NameFit::Scrolls:
        return QStringLiteral("パネルに収まらず、スクロールします");
    case NameFit::NoShiftJis:
        return QStringLiteral("Shift-JIS で書けない文字があります");
    }
    return QString();
}

ResetVerdict resetVerdict(const Rows& rows, int section)
{
    // Rows that cannot be written have no file to reset on, so the writing error itself becomes
    // the refusal, with no stop count or name.
    const auto bytes = writeFareFile(rows);
    if (const auto* e = std::get_if<FareFileError>(&bytes))
        return ResetVerdict{false, describeFareFileError(*e), 0, QString()};
    return checkReset(std::get<QByteArray>(bytes), section);
}

QString resetVerdictText(const Rows& rows, int section)
{
    const ResetVerdict v = resetVerdict(rows, section);
    if (!v.ok) return v.message;
    return QStringLiteral("区間 %1 (全 %2 停留所): %3 から始まります")
        .arg(section)
        .arg(v.count)
        .arg(shortName(v.stopName, kNameInChecks));
}

TicketIndex::TicketIndex(const Rows& rows) : m_first(size_t(kFareCellCount), -1)
{
    for (size_t r = 0; r < rows.size(); ++r) {
        const int t = rows[r].ticketNumber;
        // Only the first row with a number is kept. For tickets 1, 2, 2, 3, firstRow(2) is 1, so
        // cell 2 is due from row 2 on, though that row draws ticket 2 again. Numbers outside the
        // cells are passed over.
        if (t >= 1 && t <= kFareCellCount && m_first[size_t(t - 1)] < 0) m_first[size_t(t - 1)] = int(r);
    }
}

int TicketIndex::firstRow(int ticket) const
{
    if (ticket < 1 || ticket > kFareCellCount) return -1;
    return m_first[size_t(ticket - 1)];
}

std::vector<Finding> findings(const Rows& rows, size_t limit)
{
    std::vector<Finding> out;
    const TicketIndex tickets(rows);
    const auto add = [&](Finding f) {
        // The limit is checked here as well as in the loop, since a single row can yield many
        // findings.
        if (out.size() < limit) out.push_back(std::move(f));
    };
    const std::vector<FareFall> falls = fallingFares(rows, limit);
    auto fall = falls.begin();
    for (size_t i = 0; i < rows.size() && out.size() < limit; ++i) {
        const int r = int(i);
        const FareRecord& row = rows[i];
        const QString where =
            QStringLiteral("%1 番目 %2").arg(r + 1).arg(shortName(row.stopName, kNameInChecks));
        if (r > 0 && row.ticketNumber < rows[i - 1].ticketNumber)
            add({Finding::Kind::TicketOrder, r, 0,
                 QStringLiteral("%1: 整理券番号 %2 が前の停留所の %3 より小さくなっています")
                     .arg(where)
                     .arg(row.ticketNumber)
                     .arg(rows[i - 1].ticketNumber)});
        for (int t = 1; t <= kFrameSlots; ++t) {
            if (tickets.inTriangle(r, t) && row.cells[size_t(t - 1)] == 0)
                add({Finding::Kind::MissingFare, r, t,
                     QStringLiteral("%1: 整理券 %2 からの運賃がありません").arg(where).arg(t)});
        }
        // The iterator only moves forward, which relies on the falls coming in row order. Falls of
        // tickets past the panel's slots are stepped over without a finding, so they do not hold
        // up the later ones.
        for (; fall != falls.end() && fall->row == r; ++fall) {
            if (fall->ticket <= kFrameSlots)
                add({Finding::Kind::FallingFare, r, fall->ticket,
                     QStringLiteral("%1: 整理券 %2 からの運賃が前の停留所より下がっています (%3 → %4)")
                         .arg(where)
                         .arg(fall->ticket)
                         .arg(fall->before)
                         .arg(fall->after)});
        }
        const NameFit fit = nameFit(row.stopName);
        if (fit == NameFit::Scrolls)
            add({Finding::Kind::LongName, r, 0, QStringLiteral("%1: %2").arg(where, nameFitText(fit))});
    }
    return out;
}

FareFrame frameForRow(const Rows& rows, int row, qint16 prefixMode)
{
    FareFrame frame;
    // No such row: a dark panel.
    frame.cleared = row < 0 || row >= int(rows.size());
    if (frame.cleared) return frame;
    const FareRecord& r = rows[size_t(row)];
    // Slots count from 1 and cells are stored from 0, so slot 1 takes cells[0]; slot 0 is left
    // untouched.
    for (int s = 1; s <= kFrameSlots; ++s)
        frame.slots[size_t(s)] = int(r.cells[size_t(s - 1)]);
    frame.name.text = r.stopName;
    frame.name.prefixMode = row == 0 ? qint16(0) : prefixMode;
    return frame;
}

} // namespace q58::editor
