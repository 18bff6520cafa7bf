#pragma once
// A push button whose caption wraps onto several lines when it does not fit
// its width, as the narrow stepping buttons need ("データ戻し" on 43 pixels).
#include <QPushButton>

namespace q58 {

class CaptionButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CaptionButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace q58
