#pragma once
// What a reset to a section would say of a fare data file, without the
// program: the message the operator would see, or the stop the trip starts
// at. The command-line check and the route editor show the same verdicts.
#include "trip/core/FareRules.h"

#include <QByteArray>
#include <QString>
#include <variant>

namespace q58 {

struct ResetVerdict
{
    bool ok = false;
    QString message;  // the refusal's message; empty when ok
    int count = 0;    // records in the file, when ok
    QString stopName; // the starting row's name, when ok
};

// The file's bytes as read (or the failure to read them) and the section
// the reset starts at (1..kHighestSection).
ResetVerdict checkReset(const std::variant<QByteArray, FareFailure>& bytes, int section);

} // namespace q58
