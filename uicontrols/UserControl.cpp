#include "UserControl.h"

#include <QApplication>

namespace Veltrix {

UserControl::UserControl(QWidget *parent) : QWidget(parent) {}

void UserControl::setAmbientUserMode(bool userMode)
{
    if (m_userMode == userMode)
        return;
    m_userMode = userMode;
    ambientUserModeChanged();
}

QFont UserControl::AmbientFont() const
{
    if (const QWidget *p = parentWidget())
        return p->font();
    return QApplication::font(this);
}

} // namespace Veltrix
