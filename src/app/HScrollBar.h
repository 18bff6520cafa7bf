#pragma once
// A horizontal scroll bar whose value runs from minimum at the left end to
// maximum at the right end, where minimum may be the larger one (a bar reading
// 2000 at the left and 1 at the right). Arrow and trough clicks step by one.
#include <QWidget>

class QScrollBar;

namespace q58 {

class HScrollBar : public QWidget
{
    Q_OBJECT
public:
    explicit HScrollBar(QWidget* parent = nullptr);

    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    // Keeps the value when it still lies between the ends, else moves it to minimum.
    void setLimits(int min, int max);

    int value() const;
    // Limited to the range between minimum and maximum.
    void setValue(int value);

    QScrollBar* bar() const { return m_bar; }

Q_SIGNALS:
    // Every change of the value, by the operator or by setValue.
    void valueChanged(int value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int toValue(int position) const;
    int toPosition(int value) const;

    QScrollBar* m_bar;
    int m_min = 0;
    int m_max = 32767;
};

} // namespace q58
