#pragma once
// The fare panel window (first form; being built).
#include <QWidget>

namespace q58 {

class Form1 : public QWidget
{
    Q_OBJECT
public:
    Form1();
};

} // namespace q58
