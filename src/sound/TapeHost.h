#pragma once
// What the announcement tape needs from the control panel and the options
// dialog. The control panel implements it and installs it with setTapeHost;
// options are read through it at the moment of use.
#include <QString>

class QWidget;

namespace q58 {

class TapeHost
{
public:
    virtual ~TapeHost() = default;

    // grpM_Tape: enabled state and caption.
    virtual void setTapeGroupEnabled(bool enabled) = 0;
    virtual void setTapeGroupCaption(const QString& caption) = 0;
    // cmdTapeNext, cmdTapeBack, cmdTapeStop and cmdTapeSet together.
    virtual void setTapeButtonsEnabled(bool enabled) = 0;

    // The text of txtSelectSound(index) (3..6 are the pre-announcement sounds).
    virtual QString soundFile(int index) = 0;
    // Option2(2): always play txtSelectSound(3) before an announcement.
    virtual bool alwaysPreAnnouncementSound() = 0;
    // Option7(0): play the pre-announcement sound to its end before speaking.
    virtual bool syncPreAnnouncementSound() = 0;
    // Text2(1): the folder of the announcement files.
    virtual QString announcementFolder() = 0;

    // The data back and data forward commands (Command2_Click(0) and (1)).
    virtual void stepDataBack() = 0;
    virtual void stepDataForward() = 0;

    // Owner of the voice settings dialog (the control panel).
    virtual QWidget* ownerWindow() = 0;
};

} // namespace q58
