#include "platform/WidgetColours.h"

#include "platform/Colour.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QWidget>

namespace q58 {
namespace {

struct Roles
{
    QPalette::ColorRole back;
    QPalette::ColorRole fore;
};

Roles rolesOf(const QWidget* control)
{
    if (qobject_cast<const QAbstractItemView*>(control) || qobject_cast<const QComboBox*>(control))
        return {QPalette::Base, QPalette::Text};
    // Buttons fill with the button colour (check boxes too), but only push
    // buttons write their caption in the button text colour.
    if (qobject_cast<const QPushButton*>(control)) return {QPalette::Button, QPalette::ButtonText};
    return {control->backgroundRole(), QPalette::WindowText};
}

} // namespace

void setBackColour(QWidget* control, int32_t colour)
{
    QPalette pal = control->palette();
    pal.setColor(rolesOf(control).back, toQColor(colour));
    control->setPalette(pal);
    // Buttons paint their own face; the rest need their background filled.
    if (!qobject_cast<const QPushButton*>(control)) control->setAutoFillBackground(true);
}

void setForeColour(QWidget* control, int32_t colour)
{
    QPalette pal = control->palette();
    const QPalette::ColorRole role = rolesOf(control).fore;
    pal.setColor(QPalette::Active, role, toQColor(colour));
    pal.setColor(QPalette::Inactive, role, toQColor(colour));
    control->setPalette(pal);
}

int32_t backColour(const QWidget* control)
{
    return toBgr(control->palette().color(QPalette::Active, rolesOf(control).back));
}

int32_t foreColour(const QWidget* control)
{
    return toBgr(control->palette().color(QPalette::Active, rolesOf(control).fore));
}

} // namespace q58
