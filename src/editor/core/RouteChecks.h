#pragma once
// What the route editor tells the maker about the route: what a reset to a
// section would say, fares missing from the triangle, ticket numbers out of
// order, and names the panel cannot show whole.
#include "editor/core/RouteEdit.h"
#include "panel/core/FareFrame.h"
#include "trip/core/ResetCheck.h"

#include <QString>
#include <vector>

namespace q58::editor {

// How a stop name fits the panel's eight-cell window.
enum class NameFit {
    Fits,
    ScrollsWithPrefix, // fits alone, scrolls behind "次は"
    Scrolls,           // scrolls even alone
    NoShiftJis,        // cannot be written to the file at all
};

NameFit nameFit(const QString& name);

// How much of a name a line of the checks shows: enough to know the stop by.
inline constexpr qsizetype kNameInChecks = 40;

// The name cut to at most `most` characters and "…" when longer, for
// showing where a long one would take over (a header, a line of the
// checks); never half a surrogate pair.
QString shortName(const QString& name, qsizetype most);

// The hint shown beside a name; empty when it fits.
QString nameFitText(NameFit fit);

// The verdict of a reset to section (1-based) on the file these rows make.
ResetVerdict resetVerdict(const Rows& rows, int section);

// The verdict as one line for the checks pane: the emulator's message on
// refusal, the starting stop otherwise.
QString resetVerdictText(const Rows& rows, int section);

struct Finding
{
    enum class Kind {
        MissingFare,
        FallingFare,
        TicketOrder,
        LongName,
        GeoFile,    // the geo file is stale or unreadable
        NoPlace,    // a row without a place in the geo file
        GeoRenamed, // a row renamed since the geo file was read
    };
    Kind kind = Kind::MissingFare;
    int row = 0;  // 0-based
    int cell = 0; // the fare's cell for MissingFare and FallingFare; 0 otherwise
    QString text;
};

// The panel shows fares of ticket numbers 1..kFrameSlots; only those are
// looked for.
// - MissingFare: cell t of row r is 0 though ticket t was drawn at a stop
//   before r.
// - FallingFare: ticket t's fare at row r is lower than at the row above
//   (fallingFares).
// - TicketOrder: a ticket number smaller than the one of the stop before.
// - LongName: a name that scrolls on the panel (only a hint).
// At most `limit` findings, in row order.
std::vector<Finding> findings(const Rows& rows, size_t limit = 1000);

// Where each ticket number 1..kFareCellCount is first drawn, for asking
// many times which cells are fares someone can pay.
class TicketIndex
{
public:
    explicit TicketIndex(const Rows& rows);
    // The first row with ticket number t; -1 when no row has it.
    int firstRow(int ticket) const;
    // Cell t of row r is a fare someone can pay: ticket t was drawn at a
    // stop before r.
    bool inTriangle(int row, int cell) const
    {
        const int first = firstRow(cell);
        return first >= 0 && first < row;
    }

private:
    std::vector<int> m_first; // index t - 1
};

// What the panel shows at the row: the fares in slots 1..40 and the name;
// the first row's name shows without "次は", as on a reset.
FareFrame frameForRow(const Rows& rows, int row, qint16 prefixMode);

} // namespace q58::editor
