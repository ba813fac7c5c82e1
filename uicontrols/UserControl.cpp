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

bool UserControl::takeOwnFont(QEvent *e, QFont &f)
{
    if (e->type() != QEvent::FontChange || !testAttribute(Qt::WA_SetFont))
        return false;
    f = font();
    QWidget::setFont(QFont()); // nothing resolved: inherited again; its own change event ends here
    return true;
}

QFont UserControl::AmbientFont() const
{
    if (const QWidget *p = parentWidget())
        return p->font();
    return QApplication::font(this);
}

} // namespace Veltrix
