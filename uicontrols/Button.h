#pragma once

#include "UserControl.h"

#include <QFont>
#include <QPixmap>
#include <memory>

class QLabel;

namespace Veltrix {

enum class ColourSet;
class PropertyBag;
class ButtonPrivate;

// A push button drawn from three layers: its own background, the border rectangle `shp` and
// the caption label `lbl`, 25 twips inside. It shows one of three colour sets (border,
// background, caption text): MouseDown while the left button is held on the caption, GetFocus
// after the release, LostFocus when focus goes. Click is raised for a left click on the
// caption only; the keyboard does not press it.
class VELTRIX_EXPORT Button : public UserControl {
    Q_OBJECT
    Q_CLASSINFO("ProgID", "Veltrix.Button")
    Q_CLASSINFO("ClassID", "{18F1BF44-5D70-4BE9-B826-3F129EED93FD}")
    Q_CLASSINFO("InterfaceID", "{DC3736C0-FEB1-423B-835B-C22116EE9215}")
    Q_CLASSINFO("EventsID", "{FA782441-C020-4FA3-818A-0193D0CC36B3}")
    Q_CLASSINFO("DefaultProperty", "Caption")

    Q_PROPERTY(uint MouseDownBorderColor READ MouseDownBorderColor WRITE setMouseDownBorderColor RESET resetMouseDownBorderColor)
    Q_PROPERTY(uint MouseDownBackColor READ MouseDownBackColor WRITE setMouseDownBackColor RESET resetMouseDownBackColor)
    Q_PROPERTY(uint MouseDownFontColor READ MouseDownFontColor WRITE setMouseDownFontColor RESET resetMouseDownFontColor)
    Q_PROPERTY(uint GetFocusBorderColor READ GetFocusBorderColor WRITE setGetFocusBorderColor RESET resetGetFocusBorderColor)
    Q_PROPERTY(uint GetFocusBackColor READ GetFocusBackColor WRITE setGetFocusBackColor RESET resetGetFocusBackColor)
    Q_PROPERTY(uint GetFocusFontColor READ GetFocusFontColor WRITE setGetFocusFontColor RESET resetGetFocusFontColor)
    Q_PROPERTY(uint LostFocusBorderColor READ LostFocusBorderColor WRITE setLostFocusBorderColor RESET resetLostFocusBorderColor)
    Q_PROPERTY(uint LostFocusBackColor READ LostFocusBackColor WRITE setLostFocusBackColor RESET resetLostFocusBackColor)
    Q_PROPERTY(uint LostFocusFontColor READ LostFocusFontColor WRITE setLostFocusFontColor RESET resetLostFocusFontColor)
    Q_PROPERTY(QFont Font READ Font WRITE setFont RESET resetFont)
    Q_PROPERTY(QPixmap MouseIcon READ MouseIcon WRITE setMouseIcon RESET resetMouseIcon)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption RESET resetCaption)

public:
    explicit Button(QWidget *parent = nullptr);
    ~Button() override;

    // The colour setters only store: the screen changes at the next state change or Show.
    // clang-format off
#define VELTRIX_BUTTON_COLOUR(Name, Default)                                                                      \
    uint Name() const;                                                                                          \
    void set##Name(uint v);                                                                                     \
    void reset##Name() { set##Name(Default); }
    // clang-format on
    VELTRIX_BUTTON_COLOUR(MouseDownBorderColor, 0x00FFFFu)
    VELTRIX_BUTTON_COLOUR(MouseDownBackColor, 255u)
    VELTRIX_BUTTON_COLOUR(MouseDownFontColor, 0x00FF00u)
    VELTRIX_BUTTON_COLOUR(GetFocusBorderColor, 0u)
    VELTRIX_BUTTON_COLOUR(GetFocusBackColor, 0xFFFFFFu)
    VELTRIX_BUTTON_COLOUR(GetFocusFontColor, 0xFF0000u)
    VELTRIX_BUTTON_COLOUR(LostFocusBorderColor, 0u)
    VELTRIX_BUTTON_COLOUR(LostFocusBackColor, 0xFFFFFFu)
    VELTRIX_BUTTON_COLOUR(LostFocusFontColor, 0xFF0000u)
#undef VELTRIX_BUTTON_COLOUR

    // The caption's font. QWidget::setFont sets it, through any pointer: the control hands the
    // font to the caption.
    QFont Font() const;
    void resetFont();

    // The pointer picture over the control (the arrow while none is set).
    QPixmap MouseIcon() const;
    void setMouseIcon(const QPixmap &v);
    void resetMouseIcon()
    {
        setMouseIcon(QPixmap());
    }

    QString Caption() const;
    void setCaption(const QString &v);
    void resetCaption()
    {
        setCaption(QStringLiteral("QuenButton"));
    }

    // A layout gives the control a new instance's size unless told otherwise.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void InitProperties() override;
    void WriteProperties(PropertyBag &bag) const override;
    void ReadProperties(const PropertyBag &bag) override;

signals:
    void MouseMove(short &Button, short &Shift, float &X, float &Y);
    void Click();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    Q_DECL_HIDDEN void applyColourSet(ColourSet set);
    Q_DECL_HIDDEN void raiseMouseMove(QMouseEvent *e);
    // The Show handling: the LostFocus colours and the stored caption.
    Q_DECL_HIDDEN void UserControl_Show();

    std::unique_ptr<ButtonPrivate> d;
};

} // namespace Veltrix
