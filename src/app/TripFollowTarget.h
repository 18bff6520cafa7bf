#pragma once
// The trip as following sees it: its row, and steps of following asked of
// it, which wait here, in order, while another command runs.
#include "follow/FollowTarget.h"

namespace q58 {

class TripSession;

class TripFollowTarget final : public follow::FollowTarget
{
public:
    TripFollowTarget(TripSession& trip, QObject* parent);
    int row() const override;
    int rows() const override;
    void stepOn() override;

private:
    void drain();

    TripSession& m_trip;
    int m_row = 0;
    int m_waiting = 0;
};

} // namespace q58
