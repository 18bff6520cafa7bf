// The announcement tape buttons and what the tape reads from the panel.
#include "app/frmCtl.h"

namespace q58 {

void frmCtl::connectTapeHandlers() {}
void frmCtl::cmdTapeNext_Click() {}
void frmCtl::cmdTapeBack_Click() {}
void frmCtl::cmdTapeStop_Click() {}
void frmCtl::cmdTapeSet_Click() {}
void frmCtl::setTapeGroupEnabled(bool) {}
void frmCtl::setTapeGroupCaption(const QString&) {}
void frmCtl::setTapeButtonsEnabled(bool) {}
QString frmCtl::soundFile(int)
{
    return {};
}
bool frmCtl::alwaysPreAnnouncementSound()
{
    return false;
}
bool frmCtl::syncPreAnnouncementSound()
{
    return false;
}
QString frmCtl::announcementFolder()
{
    return {};
}
void frmCtl::stepDataBack() {}
void frmCtl::stepDataForward() {}
QWidget* frmCtl::ownerWindow()
{
    return this;
}

} // namespace q58
