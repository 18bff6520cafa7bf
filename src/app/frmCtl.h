#pragma once
// The control panel window (first form; being built).
#include <QDialog>

namespace q58 {

class frmCtl : public QDialog
{
    Q_OBJECT
public:
    frmCtl();
};

} // namespace q58
