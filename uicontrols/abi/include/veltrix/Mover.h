#pragma once

#include "UserControl.h"

#include <QCursor>
#include <QPointF>
#include <QPointer>
#include <memory>

class QTimer;

namespace Veltrix {

class MoverPrivate;

// Lets the operator drag the whole window by its bare surface. Invisible in a running program
// (a green square in a form designer); a second after it starts it hooks its window's mouse
// events. A press of any button but the right one on the window itself, not on a control of
// it, starts a drag that moves the window with the pointer until the release.
class VELTRIX_EXPORT Mover : public UserControl {
    Q_OBJECT
    Q_CLASSINFO("ProgID", "Veltrix.Mover")
    Q_CLASSINFO("ClassID", "{DD6161B5-7324-4270-BDC5-6C711BF4ADCB}")
    Q_CLASSINFO("InterfaceID", "{29B73C29-4234-4367-A10D-BE44FDA34232}")
    Q_CLASSINFO("EventsID", "{0B992AC0-4842-4EAF-86B3-0FD0C8A91CC5}")

    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled STORED false)

public:
    explicit Mover(QWidget *parent = nullptr);
    ~Mover() override;

    // Whether the window is hooked. In a form designer setting it only says it cannot be
    // changed there; in a running program true hooks the window at once and false lets it go.
    // Hides QWidget::setEnabled on purpose: the hook is not the (invisible) widget's state.
    bool Enabled() const;
    void setEnabled(bool on);

    // The pointer shown while dragging: 32 x 32, hot spot (10, 10).
    static QCursor dragCursor();

    // Never shown in a running program.
    void setVisible(bool visible) override;

    void InitProperties() override {}
    void WriteProperties(PropertyBag &) const override {}
    void ReadProperties(const PropertyBag &) override {}

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void ambientUserModeChanged() override;

private:
    Q_DECL_HIDDEN void onTimer();
    Q_DECL_HIDDEN void hook();
    Q_DECL_HIDDEN void unhook();

    std::unique_ptr<MoverPrivate> d;
};

} // namespace Veltrix
