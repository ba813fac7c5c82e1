/*
 * Keeps each control's ambient state in a private object: the user mode, which starts true, and
 * the quiet-refusals flag.
 */
#include "UserControl.h"

#include <QApplication>

namespace Veltrix {

class UserControlPrivate {
public:
    bool userMode = true;
    bool quietRefusals = false;
};

UserControl::UserControl(QWidget *parent) : QWidget(parent), d(std::make_unique<UserControlPrivate>()) {}

UserControl::~UserControl() = default;

bool UserControl::UserMode() const
{
    return d->userMode;
}

void UserControl::setAmbientUserMode(bool userMode)
{
    // An unchanged value returns early, so ambientUserModeChanged runs only on a real change.
    if (d->userMode == userMode)
        return;
    d->userMode = userMode;
    ambientUserModeChanged();
}

void UserControl::setQuietRefusals(bool quiet)
{
    d->quietRefusals = quiet;
}

bool UserControl::quietRefusals() const
{
    return d->quietRefusals;
}

bool UserControl::takeOwnFont(QEvent *e, QFont &f)
{
    // WA_SetFont marks a font set on this widget itself, so an inherited font change is left
    // alone.
    if (e->type() != QEvent::FontChange || !testAttribute(Qt::WA_SetFont))
        return false;
    f = font();
    QWidget::setFont(QFont()); // nothing resolved: inherited again; its own change event ends here
    return true;
}

QFont UserControl::AmbientFont() const
{
    // The parent's font, else the application's font for this widget.
    if (const QWidget *p = parentWidget())
        return p->font();
    return QApplication::font(this);
}

} // namespace Veltrix
