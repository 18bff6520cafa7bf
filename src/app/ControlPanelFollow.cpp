// The switch "位置連動" and its read-out: both show what following tells;
// a click asks following to switch.
#include "app/ControlPanel.h"
#include "follow/Following.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace q58 {

void ControlPanel::attachFollowing(follow::Following& following)
{
    connect(followToggle, &QPushButton::clicked, &following, [this, &following](bool on) {
        on ? following.start() : following.stop();
        // A switch that did not take leaves the button as following stands.
        showFollow(following.status());
    });
    connect(&following, &follow::Following::statusChanged, this, &ControlPanel::showFollow);
    showFollow(following.status());
}

void ControlPanel::showFollow(const follow::FollowStatus& status)
{
    {
        const QSignalBlocker quiet(followToggle);
        followToggle->setChecked(status.mode != follow::FollowMode::Off);
    }
    followReadout->setText(follow::readoutText(status));
    followReadout->setToolTip(follow::readoutToolTip(status));
}

} // namespace q58
