#pragma once
// A frame around a group of controls: an etched border with the caption set
// into its top edge, over the frame's own back colour.
#include <QGroupBox>

namespace q58 {

class FrameBox : public QGroupBox
{
    Q_OBJECT
public:
    explicit FrameBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace q58
