#pragma once
// The options dialog (first form; being built). The controls that start-up
// touches are named here already.
#include <QDialog>
#include <array>

class QCheckBox;
class QPushButton;

namespace q58 {

class frmOption : public QDialog
{
    Q_OBJECT
public:
    frmOption();

    QCheckBox* Check1 = nullptr;               // use the automatic ticket-number display
    std::array<QPushButton*, 3> Command5 = {}; // ticket-number colour per backlight state

    // Applies the options to the display.
    void SetProp();
};

} // namespace q58
