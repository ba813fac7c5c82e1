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

const QString DefaultCaption = QStringLiteral("QuenButton");

// The caption's font until the host sets one.
QFont captionFont()
{
    QFont f(QStringLiteral("Times New Roman"), 12, QFont::Normal);
    f.setStyleHint(QFont::Serif);
    return f;
}

} // namespace

ButtonShape::ButtonShape(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("shp"));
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
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

Button::Button(QWidget *parent)
    : UserControl(parent), shp(new ButtonShape(this)), lbl(new QLabel(this)), m_states(std::make_unique<ButtonStates>())
{
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setMinimumSize(twipsToPixels(QSize(ButtonRules::Minimum, ButtonRules::Minimum)));
    lbl->setObjectName(QStringLiteral("lbl"));
    lbl->setAlignment(Qt::AlignCenter);
    lbl->setAutoFillBackground(false); // transparent: the control's background shows through
    lbl->setMouseTracking(true);
    lbl->setFont(captionFont());
    lbl->installEventFilter(this);
    InitProperties();
    resize(twipsToPixels(ButtonRules::NewSize));
}

Button::~Button() = default;

QSize Button::sizeHint() const
{
    return twipsToPixels(ButtonRules::NewSize);
}

QSize Button::minimumSizeHint() const
{
    return twipsToPixels(QSize(ButtonRules::Minimum, ButtonRules::Minimum));
}

QFont Button::Font() const
{
    return lbl->font();
}

void Button::changeEvent(QEvent *e)
{
    QFont f;
    if (takeOwnFont(e, f)) {
        lbl->setFont(f);
        PropertyChanged(QStringLiteral("Font"));
    }
    UserControl::changeEvent(e);
}

void Button::resetFont()
{
    lbl->setFont(QFont()); // nothing resolved: the caption inherits the host's font
    PropertyChanged(QStringLiteral("Font"));
}

void Button::setMouseIcon(const QPixmap &v)
{
    m_MouseIcon = v;
    // The control's pointer is the custom kind: the picture, or the arrow without one.
    setCursor(*cursorFor(MousePointerConstants::vbCustom, v));
    PropertyChanged(QStringLiteral("MouseIcon"));
}

QString Button::Caption() const
{
    return lbl->text();
}

void Button::setCaption(const QString &v)
{
    m_Caption = v;
    lbl->setText(v);
    PropertyChanged(QStringLiteral("Caption"));
}

void Button::applyColourSet(ColourSet set)
{
    uint border = m_LostFocusBorderColor, back = m_LostFocusBackColor, font = m_LostFocusFontColor;
    if (set == ColourSet::MouseDown) {
        border = m_MouseDownBorderColor;
        back = m_MouseDownBackColor;
        font = m_MouseDownFontColor;
    } else if (set == ColourSet::GetFocus) {
        border = m_GetFocusBorderColor;
        back = m_GetFocusBackColor;
        font = m_GetFocusFontColor;
    }
    shp->setBorderColor(oleToColor(border, QApplication::palette(shp)));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, oleToColor(back, QApplication::palette(this)));
    setPalette(pal);
    QPalette text = lbl->palette();
    text.setColor(QPalette::WindowText, oleToColor(font, QApplication::palette(lbl)));
    lbl->setPalette(text);
}

void Button::InitProperties()
{
    m_MouseDownBorderColor = 0x00FFFF;
    m_MouseDownBackColor = 255;
    m_MouseDownFontColor = 0x00FF00;
    m_GetFocusBorderColor = 0;
    m_GetFocusBackColor = 0xFFFFFF;
    m_GetFocusFontColor = 0xFF0000;
    m_LostFocusBorderColor = 0;
    m_LostFocusBackColor = 0xFFFFFF;
    m_LostFocusFontColor = 0xFF0000;
    m_Caption = DefaultCaption;
    lbl->setText(m_Caption);
    m_MouseIcon = QPixmap();
    setCursor(Qt::ArrowCursor);
    UserControl_Show(); // a new instance already looks as it will when shown
}

void Button::WriteProperties(PropertyBag &bag) const
{
    bag.WriteProperty(QStringLiteral("MouseDownBorderColor"), m_MouseDownBorderColor, 0x00FFFFu);
    bag.WriteProperty(QStringLiteral("MouseDownBackColor"), m_MouseDownBackColor, 255u);
    bag.WriteProperty(QStringLiteral("MouseDownFontColor"), m_MouseDownFontColor, 0x00FF00u);
    bag.WriteProperty(QStringLiteral("GetFocusBorderColor"), m_GetFocusBorderColor, 0u);
    bag.WriteProperty(QStringLiteral("GetFocusBackColor"), m_GetFocusBackColor, 0xFFFFFFu);
    bag.WriteProperty(QStringLiteral("GetFocusFontColor"), m_GetFocusFontColor, 0xFF0000u);
    bag.WriteProperty(QStringLiteral("LostFocusBorderColor"), m_LostFocusBorderColor, 0u);
    bag.WriteProperty(QStringLiteral("LostFocusBackColor"), m_LostFocusBackColor, 0xFFFFFFu);
    bag.WriteProperty(QStringLiteral("LostFocusFontColor"), m_LostFocusFontColor, 0xFF0000u);
    bag.WriteProperty(QStringLiteral("Font"), lbl->font(), AmbientFont());
    bag.WriteProperty(QStringLiteral("MouseIcon"), m_MouseIcon, QPixmap());
    bag.WriteProperty(QStringLiteral("Caption"), m_Caption, DefaultCaption);
}

void Button::ReadProperties(const PropertyBag &bag)
{
    auto colour = [&bag](const char *name, uint def) { return bag.ReadProperty(QLatin1String(name), def).toUInt(); };
    setMouseDownBackColor(colour("MouseDownBackColor", 255u));
    setMouseDownFontColor(colour("MouseDownFontColor", 0x00FF00u));
    setMouseDownBorderColor(colour("MouseDownBorderColor", 0x00FFFFu));
    setGetFocusBackColor(colour("GetFocusBackColor", 0xFFFFFFu));
    setGetFocusFontColor(colour("GetFocusFontColor", 0xFF0000u));
    setGetFocusBorderColor(colour("GetFocusBorderColor", 0u));
    setLostFocusBackColor(colour("LostFocusBackColor", 0xFFFFFFu));
    setLostFocusFontColor(colour("LostFocusFontColor", 0xFF0000u));
    setLostFocusBorderColor(colour("LostFocusBorderColor", 0u));
    setFont(bag.ReadProperty(QStringLiteral("Font"), AmbientFont()).value<QFont>());
    setMouseIcon(bag.ReadProperty(QStringLiteral("MouseIcon"), QPixmap()).value<QPixmap>());
    setCaption(bag.ReadProperty(QStringLiteral("Caption"), DefaultCaption).toString());
}

void Button::UserControl_Show()
{
    applyColourSet(m_states->show());
    lbl->setText(m_Caption);
}

void Button::showEvent(QShowEvent *e)
{
    UserControl::showEvent(e);
    UserControl_Show();
}

void Button::resizeEvent(QResizeEvent *e)
{
    UserControl::resizeEvent(e);
    const QSize tw = pixelsToTwips(size());
    const QSize ruled = ButtonRules::size(tw);
    if (ruled != tw) {
        resize(twipsToPixels(ruled));
        return;
    }
    shp->setGeometry(twipsToPixels(ButtonRules::shape(tw)));
    lbl->setGeometry(twipsToPixels(ButtonRules::caption(tw)));
}

void Button::focusInEvent(QFocusEvent *e)
{
    UserControl::focusInEvent(e);
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return; // the window came back; focus did not move
    if (const auto set = m_states->focusIn())
        applyColourSet(*set);
}

void Button::focusOutEvent(QFocusEvent *e)
{
    UserControl::focusOutEvent(e);
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    applyColourSet(m_states->focusOut());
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
    if (watched != lbl)
        return UserControl::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto *m = static_cast<QMouseEvent *>(e);
        const auto b = m->button() == Qt::LeftButton    ? ButtonStates::MouseButton::Left
                       : m->button() == Qt::RightButton ? ButtonStates::MouseButton::Right
                                                        : ButtonStates::MouseButton::Middle;
        m_pressOnCaption = true;
        if (const auto set = m_states->pressCaption(b))
            applyColourSet(*set);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *m = static_cast<QMouseEvent *>(e);
        applyColourSet(m_states->releaseCaption());
        // A click is a left press and release on the caption; a double click's second press
        // is not one.
        const bool click = m_pressOnCaption && m->button() == Qt::LeftButton && lbl->rect().contains(m->position().toPoint());
        m_pressOnCaption = false;
        if (click && m_states->clickCaption())
            emit Click();
        return true;
    }
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::MouseMove:
        raiseMouseMove(static_cast<QMouseEvent *>(e));
        return true;
    default:
        return false;
    }
}

} // namespace Veltrix
