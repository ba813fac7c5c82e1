/*
 * Drives the message label. Show stops every timer, sets the text colour, asks laeblShow for a new
 * state and starts the timer that state names. Each tick asks laeblTick for the next state, copies
 * its text and visibility to the inner label, and stops every timer that state no longer runs.
 * BackColor and Font go through the property bag, while Alignment and RightToLeft act on the label
 * directly. Clicks on the label reach the control's event filter and are raised as Click.
 */
#include "Laebl.h"

#include "FormsRuntime.h"
#include "OleColor.h"
#include "PropertyBag.h"
#include "Twips.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace Veltrix {

namespace {

// The message's font until the host sets one.
QFont messageFont()
{
    QFont f(QStringLiteral("Times New Roman"), 12, QFont::Normal);
    f.setStyleHint(QFont::Serif);
    return f;
}

} // namespace

// The label, the effects' timers and where the effect stands.
class LaeblPrivate {
public:
    QLabel *lbl = nullptr;
    // The timers are indexed by the timer number that the state's running field holds.
    QTimer *t[3] = {};
    LaeblState m_state;
    uint m_BackColor = Laebl::DefaultBackColor;
};

Laebl::Laebl(QWidget *parent) : UserControl(parent), d(std::make_unique<LaeblPrivate>())
{
    d->lbl = new QLabel(this);
    setAutoFillBackground(true);
    d->lbl->setObjectName(QStringLiteral("lbl"));
    d->lbl->setAutoFillBackground(false); // transparent: the control's background shows through
    d->lbl->setFont(messageFont());
    d->lbl->hide();
    // The control's filter is installed so that clicks on the label reach eventFilter.
    d->lbl->installEventFilter(this);
    for (int i = 0; i < 3; ++i) {
        d->t[i] = new QTimer(this);
        d->t[i]->setObjectName(QStringLiteral("t(%1)").arg(i));
        // laeblInterval gives 100 ms for Scroll and 200 ms for the others.
        d->t[i]->setInterval(laeblInterval(LaeblState::Timer(i)));
        // All three timers share onTick, which goes by the state's running field rather than by
        // which timer fired.
        connect(d->t[i], &QTimer::timeout, this, &Laebl::onTick);
    }
    InitProperties();
    resize(twipsToPixels(LaeblRules::NewSize));
}

Laebl::~Laebl()
{
    // The label reports to the control's event filter: it goes while the control is whole.
    delete d->lbl;
}

const LaeblState &Laebl::state() const
{
    return d->m_state;
}

uint Laebl::BackColor() const
{
    return d->m_BackColor;
}

QSize Laebl::sizeHint() const
{
    return twipsToPixels(LaeblRules::NewSize);
}

void Laebl::Show(const QString &Caption, uint FontColor, Veltrix::ShowType::Value ShowType)
{
    // Stopping all the timers first means a second Show restarts cleanly from the counters that
    // laeblShow resets.
    for (QTimer *timer : d->t)
        timer->stop();
    QPalette pal = d->lbl->palette();
    pal.setColor(QPalette::WindowText, oleToColor(FontColor, QApplication::palette(d->lbl)));
    d->lbl->setPalette(pal);
    d->m_state = laeblShow(d->m_state, Caption, ShowType);
    apply();
    // When the state names no effect, as after an unknown ShowType, no timer starts.
    if (d->m_state.running != LaeblState::None)
        d->t[d->m_state.running]->start();
}

void Laebl::onTick()
{
    d->m_state = laeblTick(d->m_state);
    apply();
    // When a tick ends the effect, every timer stops. For example, Manifestation hides the text on
    // the 17th tick, at 200 ms each, which is about 3.4 s.
    for (int i = 0; i < 3; ++i)
        if (i != d->m_state.running)
            d->t[i]->stop();
}

void Laebl::apply()
{
    // The text is set only when it has changed, which spares the label a reset on every 100 ms
    // scroll tick.
    if (d->lbl->text() != d->m_state.text)
        d->lbl->setText(d->m_state.text);
    d->lbl->setVisible(d->m_state.visible);
}

void Laebl::setBackColor(uint ole)
{
    d->m_BackColor = ole;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, oleToColor(ole, QApplication::palette(this)));
    setPalette(pal);
    PropertyChanged(QStringLiteral("BackColor"));
}

QFont Laebl::Font() const
{
    return d->lbl->font();
}

void Laebl::resetFont()
{
    d->lbl->setFont(AmbientFont());
    PropertyChanged(QStringLiteral("Font"));
}

void Laebl::changeEvent(QEvent *e)
{
    QFont f;
    // A font that the change event hands over goes to the label, which is how setFont reaches the
    // message.
    if (takeOwnFont(e, f)) {
        d->lbl->setFont(f);
        PropertyChanged(QStringLiteral("Font"));
    }
    UserControl::changeEvent(e);
}

QVariant Laebl::Alignment() const
{
    const Qt::Alignment h = d->lbl->alignment() & Qt::AlignHorizontal_Mask;
    // Right is tested first. Centre gives 2, and left, justify or no horizontal flag give 0.
    const qint16 n = h & Qt::AlignRight ? 1 : h & Qt::AlignHCenter ? 2 : 0;
    return QVariant::fromValue(n);
}

bool Laebl::setAlignment(const QVariant &v)
{
    bool number = false;
    // A string such as "2" converts and is accepted, while "x" is refused.
    const int n = v.toInt(&number);
    if (!number || n < 0 || n > 2)
        return false;
    const auto a = n == 1   ? AlignmentConstants::vbRightJustify
                   : n == 2 ? AlignmentConstants::vbCenter
                            : AlignmentConstants::vbLeftJustify;
    // The label's vertical alignment bits are kept.
    d->lbl->setAlignment(alignmentFlags(a) | (d->lbl->alignment() & Qt::AlignVertical_Mask));
    return true;
}

bool Laebl::RightToLeft() const
{
    return d->lbl->layoutDirection() == Qt::RightToLeft;
}

void Laebl::setRightToLeft(bool on)
{
    d->lbl->setLayoutDirection(on ? Qt::RightToLeft : Qt::LeftToRight);
}

void Laebl::InitProperties()
{
    setBackColor(DefaultBackColor);
}

void Laebl::WriteProperties(PropertyBag &bag) const
{
    bag.WriteProperty(QStringLiteral("BackColor"), d->m_BackColor, DefaultBackColor);
    bag.WriteProperty(QStringLiteral("Font"), d->lbl->font(), AmbientFont());
}

void Laebl::ReadProperties(const PropertyBag &bag)
{
    // Only the colour is stored here; the palette picks it up at the next showing.
    d->m_BackColor = bag.ReadProperty(QStringLiteral("BackColor"), DefaultBackColor).toUInt();
    d->lbl->setFont(bag.ReadProperty(QStringLiteral("Font"), AmbientFont()).value<QFont>());
}

void Laebl::showEvent(QShowEvent *e)
{
    UserControl::showEvent(e);
    // Each showing applies the stored background.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, oleToColor(d->m_BackColor, QApplication::palette(this)));
    setPalette(pal);
}

void Laebl::resizeEvent(QResizeEvent *e)
{
    UserControl::resizeEvent(e);
    // The label covers the whole control.
    d->lbl->setGeometry(rect());
}

bool Laebl::eventFilter(QObject *watched, QEvent *e)
{
    // A hidden label receives no clicks, so only a showing one raises Click.
    if (watched == d->lbl && e->type() == QEvent::MouseButtonRelease) {
        auto *m = static_cast<QMouseEvent *>(e);
        // A release outside the label's rectangle raises no Click, but every release on the label
        // is consumed.
        if (d->lbl->isVisible() && d->lbl->rect().contains(m->position().toPoint()))
            emit Click();
        return true;
    }
    return UserControl::eventFilter(watched, e);
}

} // namespace Veltrix
