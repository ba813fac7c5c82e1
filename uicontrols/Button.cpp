/*
 * A button drawn from two children over a background it fills itself: a ButtonShape that draws a
 * one-pixel border and a centred QLabel for the caption. Nine stored colours form three sets
 * (mouse down, focus gained, focus lost); ButtonStates picks a set as show, focus and caption
 * mouse events arrive, and applyColourSet puts it on the border, the background and the caption
 * text. The caption's mouse events reach eventFilter, which tracks the press, recolours, raises
 * Click and passes moves on as MouseMove in twips. Properties go to and from a PropertyBag, each
 * with its default, and resizeEvent holds the size to ButtonRules.
 */
#include "Button.h"

#include "ButtonShape.h"
#include "ButtonStates.h"
#include "FormsRuntime.h"
#include "OleColor.h"
#include "PropertyBag.h"
#include "Twips.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace Veltrix {

namespace {

// Written as the Caption default by WriteProperties and used as the fallback by ReadProperties, so
// these three places must agree.
const QString DefaultCaption = QStringLiteral("QuenButton");

// The caption's font until the host sets one.
QFont captionFont()
{
    // The style hint lets Qt substitute another serif face when this one is not installed.
    QFont f(QStringLiteral("Times New Roman"), 12, QFont::Normal);
    f.setStyleHint(QFont::Serif);
    return f;
}

} // namespace

ButtonShape::ButtonShape(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("shp"));
    // Presses over the border pass through the shape to the button beneath it, so the shape never
    // takes a mouse event.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ButtonShape::setBorderColor(const QColor &c)
{
    m_borderColor = c;
    update();
}

void ButtonShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QPen(m_borderColor, 1));
    p.setBrush(Qt::NoBrush);
    // Shrinking by one pixel keeps the 1-pixel pen's right and bottom lines inside the widget: a
    // 100×30 shape draws from (0,0) to (99,29).
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// The parts and the stored values.
class ButtonPrivate {
public:
    ButtonShape *shp = nullptr;
    QLabel *lbl = nullptr;
    // Decides which colour set each event applies; some of its answers are optional, and no set
    // means the colours stay as they are.
    ButtonStates m_states;
    // Without this flag, a release that had no press on the caption before it would count as a
    // click.
    bool m_pressOnCaption = false; // a press on the caption awaits its release

    // These defaults are repeated in InitProperties and as the defaults in WriteProperties and
    // ReadProperties; change all four together.
    uint m_MouseDownBorderColor = 0x00FFFF;
    uint m_MouseDownBackColor = 255;
    uint m_MouseDownFontColor = 0x00FF00;
    uint m_GetFocusBorderColor = 0;
    uint m_GetFocusBackColor = 0xFFFFFF;
    uint m_GetFocusFontColor = 0xFF0000;
    uint m_LostFocusBorderColor = 0;
    uint m_LostFocusBackColor = 0xFFFFFF;
    uint m_LostFocusFontColor = 0xFF0000;
    // Kept apart from the label's text; UserControl_Show puts it back on the label.
    QString m_Caption;
    QPixmap m_MouseIcon;
};

Button::Button(QWidget *parent) : UserControl(parent), d(std::make_unique<ButtonPrivate>())
{
    // The label is created after the shape, so as the later sibling it is stacked above it and the
    // caption paints over the border.
    d->shp = new ButtonShape(this);
    d->lbl = new QLabel(this);
    // The background colour set by applyColourSet is the Window role of the palette, and it shows
    // only because the widget fills its own background.
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    // Tracking on both the button and the label makes MouseMove fire with no button held.
    setMouseTracking(true);
    setMinimumSize(twipsToPixels(QSize(ButtonRules::Minimum, ButtonRules::Minimum)));
    d->lbl->setObjectName(QStringLiteral("lbl"));
    d->lbl->setAlignment(Qt::AlignCenter);
    d->lbl->setAutoFillBackground(false); // transparent: the control's background shows through
    d->lbl->setMouseTracking(true);
    d->lbl->setFont(captionFont());
    // The filter must be installed before InitProperties runs; from then on the label's mouse
    // events go to eventFilter.
    d->lbl->installEventFilter(this);
    // This needs both children in place, because it sets the label's text and ends in
    // applyColourSet through UserControl_Show.
    InitProperties();
    // The resize comes last, so resizeEvent can lay the shape and the label out by ButtonRules.
    resize(twipsToPixels(ButtonRules::NewSize));
}

Button::~Button()
{
    // The caption reports to the button's event filter: it goes while the button is whole.
    delete d->lbl;
}

// The colour setters only store: the screen changes at the next state change or Show.
#define VELTRIX_BUTTON_COLOUR(Name)                                                                                              \
    uint Button::Name() const                                                                                                    \
    {                                                                                                                            \
        return d->m_##Name;                                                                                                      \
    }                                                                                                                            \
    void Button::set##Name(uint v)                                                                                               \
    {                                                                                                                            \
        d->m_##Name = v;                                                                                                         \
        PropertyChanged(QStringLiteral(#Name));                                                                                  \
    }
// Each line expands to a getter and a setter on the matching d member; every set is reported
// through PropertyChanged with the property's name.
VELTRIX_BUTTON_COLOUR(MouseDownBorderColor)
VELTRIX_BUTTON_COLOUR(MouseDownBackColor)
VELTRIX_BUTTON_COLOUR(MouseDownFontColor)
VELTRIX_BUTTON_COLOUR(GetFocusBorderColor)
VELTRIX_BUTTON_COLOUR(GetFocusBackColor)
VELTRIX_BUTTON_COLOUR(GetFocusFontColor)
VELTRIX_BUTTON_COLOUR(LostFocusBorderColor)
VELTRIX_BUTTON_COLOUR(LostFocusBackColor)
VELTRIX_BUTTON_COLOUR(LostFocusFontColor)
#undef VELTRIX_BUTTON_COLOUR

QPixmap Button::MouseIcon() const
{
    return d->m_MouseIcon;
}

QSize Button::sizeHint() const
{
    // The same size that the constructor gives a new control.
    return twipsToPixels(ButtonRules::NewSize);
}

QSize Button::minimumSizeHint() const
{
    return twipsToPixels(QSize(ButtonRules::Minimum, ButtonRules::Minimum));
}

QFont Button::Font() const
{
    // The font is held by the caption label, not by the button.
    return d->lbl->font();
}

void Button::changeEvent(QEvent *e)
{
    QFont f;
    // When a font change carries a font for the control, it moves to the label and a Font change
    // is reported; the event still goes on to the base class.
    if (takeOwnFont(e, f)) {
        d->lbl->setFont(f);
        PropertyChanged(QStringLiteral("Font"));
    }
    UserControl::changeEvent(e);
}

void Button::resetFont()
{
    d->lbl->setFont(QFont()); // nothing resolved: the caption inherits the host's font
    PropertyChanged(QStringLiteral("Font"));
}

void Button::setMouseIcon(const QPixmap &v)
{
    d->m_MouseIcon = v;
    // The control's pointer is the custom kind: the picture, or the arrow without one.
    setCursor(*cursorFor(MousePointerConstants::vbCustom, v));
    PropertyChanged(QStringLiteral("MouseIcon"));
}

QString Button::Caption() const
{
    // Reads the label, not m_Caption; setCaption keeps the two equal.
    return d->lbl->text();
}

void Button::setCaption(const QString &v)
{
    d->m_Caption = v;
    d->lbl->setText(v);
    PropertyChanged(QStringLiteral("Caption"));
}

void Button::applyColourSet(ColourSet set)
{
    // The lost-focus colours are the fallback: any set other than MouseDown and GetFocus gets
    // them.
    uint border = d->m_LostFocusBorderColor, back = d->m_LostFocusBackColor, font = d->m_LostFocusFontColor;
    if (set == ColourSet::MouseDown) {
        border = d->m_MouseDownBorderColor;
        back = d->m_MouseDownBackColor;
        font = d->m_MouseDownFontColor;
    } else if (set == ColourSet::GetFocus) {
        border = d->m_GetFocusBorderColor;
        back = d->m_GetFocusBackColor;
        font = d->m_GetFocusFontColor;
    }
    // Each stored colour is converted against the application palette of the widget that will show
    // it.
    d->shp->setBorderColor(oleToColor(border, QApplication::palette(d->shp)));
    QPalette pal = palette();
    // The Window role is the one autoFillBackground paints with.
    pal.setColor(QPalette::Window, oleToColor(back, QApplication::palette(this)));
    setPalette(pal);
    QPalette text = d->lbl->palette();
    // WindowText is the role a QLabel draws its text in.
    text.setColor(QPalette::WindowText, oleToColor(font, QApplication::palette(d->lbl)));
    d->lbl->setPalette(text);
}

// The members are set directly, and the cursor with setCursor, so a reset reports no
// PropertyChanged.
void Button::InitProperties()
{
    d->m_MouseDownBorderColor = 0x00FFFF;
    d->m_MouseDownBackColor = 255;
    d->m_MouseDownFontColor = 0x00FF00;
    d->m_GetFocusBorderColor = 0;
    d->m_GetFocusBackColor = 0xFFFFFF;
    d->m_GetFocusFontColor = 0xFF0000;
    d->m_LostFocusBorderColor = 0;
    d->m_LostFocusBackColor = 0xFFFFFF;
    d->m_LostFocusFontColor = 0xFF0000;
    d->m_Caption = DefaultCaption;
    d->lbl->setText(d->m_Caption);
    d->m_MouseIcon = QPixmap();
    setCursor(Qt::ArrowCursor);
    UserControl_Show(); // a new instance already looks as it will when shown
}

void Button::WriteProperties(PropertyBag &bag) const
{
    // Each value is written with its default beside it, the same defaults ReadProperties falls
    // back on.
    bag.WriteProperty(QStringLiteral("MouseDownBorderColor"), d->m_MouseDownBorderColor, 0x00FFFFu);
    bag.WriteProperty(QStringLiteral("MouseDownBackColor"), d->m_MouseDownBackColor, 255u);
    bag.WriteProperty(QStringLiteral("MouseDownFontColor"), d->m_MouseDownFontColor, 0x00FF00u);
    bag.WriteProperty(QStringLiteral("GetFocusBorderColor"), d->m_GetFocusBorderColor, 0u);
    bag.WriteProperty(QStringLiteral("GetFocusBackColor"), d->m_GetFocusBackColor, 0xFFFFFFu);
    bag.WriteProperty(QStringLiteral("GetFocusFontColor"), d->m_GetFocusFontColor, 0xFF0000u);
    bag.WriteProperty(QStringLiteral("LostFocusBorderColor"), d->m_LostFocusBorderColor, 0u);
    bag.WriteProperty(QStringLiteral("LostFocusBackColor"), d->m_LostFocusBackColor, 0xFFFFFFu);
    bag.WriteProperty(QStringLiteral("LostFocusFontColor"), d->m_LostFocusFontColor, 0xFF0000u);
    // The font's default is the host's ambient font, not captionFont.
    bag.WriteProperty(QStringLiteral("Font"), d->lbl->font(), AmbientFont());
    bag.WriteProperty(QStringLiteral("MouseIcon"), d->m_MouseIcon, QPixmap());
    bag.WriteProperty(QStringLiteral("Caption"), d->m_Caption, DefaultCaption);
}

void Button::ReadProperties(const PropertyBag &bag)
{
    // A missing colour comes back as its default; toUInt turns the stored value into a colour
    // number.
    auto colour = [&bag](const char *name, uint def) { return bag.ReadProperty(QLatin1String(name), def).toUInt(); };
    // Going through the setters makes each value read raise PropertyChanged the same way a host's
    // assignment would.
    setMouseDownBackColor(colour("MouseDownBackColor", 255u));
    setMouseDownFontColor(colour("MouseDownFontColor", 0x00FF00u));
    setMouseDownBorderColor(colour("MouseDownBorderColor", 0x00FFFFu));
    setGetFocusBackColor(colour("GetFocusBackColor", 0xFFFFFFu));
    setGetFocusFontColor(colour("GetFocusFontColor", 0xFF0000u));
    setGetFocusBorderColor(colour("GetFocusBorderColor", 0u));
    setLostFocusBackColor(colour("LostFocusBackColor", 0xFFFFFFu));
    setLostFocusFontColor(colour("LostFocusFontColor", 0xFF0000u));
    setLostFocusBorderColor(colour("LostFocusBorderColor", 0u));
    // This sets the button's font; changeEvent then hands it on to the caption.
    setFont(bag.ReadProperty(QStringLiteral("Font"), AmbientFont()).value<QFont>());
    setMouseIcon(bag.ReadProperty(QStringLiteral("MouseIcon"), QPixmap()).value<QPixmap>());
    setCaption(bag.ReadProperty(QStringLiteral("Caption"), DefaultCaption).toString());
}

void Button::UserControl_Show()
{
    // The set chosen for showing is applied, and the caption text is put back from m_Caption.
    applyColourSet(d->m_states.show());
    d->lbl->setText(d->m_Caption);
}

void Button::showEvent(QShowEvent *e)
{
    UserControl::showEvent(e);
    UserControl_Show();
}

void Button::resizeEvent(QResizeEvent *e)
{
    UserControl::resizeEvent(e);
    // The size goes to twips, ButtonRules corrects it, and a corrected size is applied with
    // another resize. That resize brings a fresh resizeEvent, which does the layout, so this pass
    // returns early instead of laying out at a size about to change.
    const QSize tw = pixelsToTwips(size());
    const QSize ruled = ButtonRules::size(tw);
    if (ruled != tw) {
        resize(twipsToPixels(ruled));
        return;
    }
    // The shape and caption rectangles are worked out in twips and then turned into pixels.
    d->shp->setGeometry(twipsToPixels(ButtonRules::shape(tw)));
    d->lbl->setGeometry(twipsToPixels(ButtonRules::caption(tw)));
}

void Button::focusInEvent(QFocusEvent *e)
{
    UserControl::focusInEvent(e);
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return; // the window came back; focus did not move
    // With no set returned, the colours are left as they are.
    if (const auto set = d->m_states.focusIn())
        applyColourSet(*set);
}

void Button::focusOutEvent(QFocusEvent *e)
{
    UserControl::focusOutEvent(e);
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    // Leaving focus always yields a set, so the colours are applied every time.
    applyColourSet(d->m_states.focusOut());
}

void Button::raiseMouseMove(QMouseEvent *e)
{
    short button = buttonMask(e->buttons());
    short shift = shiftMask(e->modifiers());
    float x = pixelsToTwips(e->position().x());
    float y = pixelsToTwips(e->position().y());
    emit MouseMove(button, shift, x, y);
}

void Button::mouseMoveEvent(QMouseEvent *e)
{
    raiseMouseMove(e);
}

bool Button::eventFilter(QObject *watched, QEvent *e)
{
    // Only the caption label is handled here; events for any other watched object go to the base
    // class.
    if (watched != d->lbl)
        return UserControl::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto *m = static_cast<QMouseEvent *>(e);
        // Any button other than left or right counts as Middle.
        const auto b = m->button() == Qt::LeftButton    ? ButtonStates::MouseButton::Left
                       : m->button() == Qt::RightButton ? ButtonStates::MouseButton::Right
                                                        : ButtonStates::MouseButton::Middle;
        d->m_pressOnCaption = true;
        if (const auto set = d->m_states.pressCaption(b))
            applyColourSet(*set);
        // Returning true keeps the label from handling the press itself.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *m = static_cast<QMouseEvent *>(e);
        // The release colours apply on every release, clicked or not.
        applyColourSet(d->m_states.releaseCaption());
        // A click is a left press and release on the caption; a double click's second press
        // is not one.
        const bool click =
            d->m_pressOnCaption && m->button() == Qt::LeftButton && d->lbl->rect().contains(m->position().toPoint());
        d->m_pressOnCaption = false;
        // clickCaption can still refuse, and then no Click is raised.
        if (click && d->m_states.clickCaption())
            emit Click();
        return true;
    }
    case QEvent::MouseButtonDblClick:
        // The second press of a double click comes as this event, not as MouseButtonPress, so the
        // flag is not set and the release after it is not a click.
        return true;
    case QEvent::MouseMove:
        raiseMouseMove(static_cast<QMouseEvent *>(e));
        return true;
    default:
        // All other events go on to the label.
        return false;
    }
}

} // namespace Veltrix
