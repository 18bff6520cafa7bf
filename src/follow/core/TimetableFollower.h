#pragma once
// Steps a trip at its timetable's pace: row r steps on at its departure
// time, counted from the reset (the first row's departure) and run `speed`
// times faster, for demonstrations and videos.
#include "follow/core/RouteGeo.h"

#include <QVector>

#include <optional>
#include <variant>

namespace q58::follow {

struct TimetableRow
{
    int arrival = 0; // seconds, as the timetable gives them
    int departure = 0;
};

// The geo file's rows as the timetable runs them: a row without times (one
// the route editor added) is timed evenly between the rows around it. Why
// the timetable cannot run when the first or last row has none.
std::variant<QVector<TimetableRow>, QString> timetableOf(const RouteGeo& geo);

class TimetableFollower
{
public:
    // rows[i] is row i + 1; speed > 0 (1 is real time).
    TimetableFollower(QVector<TimetableRow> rows, double speed);

    // The trip is at `row` at nowMs (a reset, or the operator's own step):
    // the bus has just arrived there, and the rows after it keep their
    // times relative to it. At the reset the first row departs at once.
    void anchor(int row, qint64 nowMs);
    int row() const { return row_; }

    // The rows the trip steps to by nowMs, in order.
    QVector<int> due(qint64 nowMs);
    // When the next step is due; nothing at the last row.
    std::optional<qint64> nextStepAtMs() const;

private:
    qint64 departureMs(int row) const;

    QVector<TimetableRow> rows_;
    double speed_;
    int row_ = 1;
    qint64 baseMs_ = 0; // the moment the first row departs
};

} // namespace q58::follow
