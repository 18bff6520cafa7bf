#pragma once
// Following's setting in Q58.ini (group [Follow]: Radius, a stop's circle
// in metres, above 0 and at most 10000; 30 when absent). Read at start;
// --follow-radius overrides it for the run.
#include "settings/HotkeyStore.h"

#include <QString>

namespace q58 {

struct FollowChoice
{
    double radiusM = 30;
    // Why the stored radius was not taken; empty when it was, or absent.
    QString fault;
};

FollowChoice loadFollowChoice(const QString& path = preferencesFilePath());

} // namespace q58
