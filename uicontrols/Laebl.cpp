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

Laebl::Laebl(QWidget *parent) : UserControl(parent), lbl(new QLabel(this))
{
    setAutoFillBackground(true);
    lbl->setObjectName(QStringLiteral("lbl"));
    lbl->setAutoFillBackground(false); // transparent: the control's background shows through
    lbl->setFont(messageFont());
    lbl->hide();
    lbl->installEventFilter(this);
    for (int i = 0; i < 3; ++i) {
        t[i] = new QTimer(this);
        t[i]->setObjectName(QStringLiteral("t(%1)").arg(i));
        t[i]->setInterval(laeblInterval(LaeblState::Timer(i)));
        connect(t[i], &QTimer::timeout, this, &Laebl::onTick);
    }
    InitProperties();
    resize(twipsToPixels(LaeblRules::NewSize));
}

Laebl::~Laebl() = default;

QSize Laebl::sizeHint() const
{
    return twipsToPixels(LaeblRules::NewSize);
}

void Laebl::Show(const QString &Caption, uint FontColor, Veltrix::ShowType::Value ShowType)
{
    for (QTimer *timer : t)
        timer->stop();
    QPalette pal = lbl->palette();
    pal.setColor(QPalette::WindowText, oleToColor(FontColor, QApplication::palette(lbl)));
    lbl->setPalette(pal);
    m_state = laeblShow(m_state, Caption, ShowType);
    apply();
    if (m_state.running != LaeblState::None)
        t[m_state.running]->start();
}

void Laebl::onTick()
{
    m_state = laeblTick(m_state);
    apply();
    for (int i = 0; i < 3; ++i)
        if (i != m_state.running)
            t[i]->stop();
}

void Laebl::apply()
{
    if (lbl->text() != m_state.text)
        lbl->setText(m_state.text);
    lbl->setVisible(m_state.visible);
}

void Laebl::setBackColor(uint ole)
{
    m_BackColor = ole;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, oleToColor(ole, QApplication::palette(this)));
    setPalette(pal);
    PropertyChanged(QStringLiteral("BackColor"));
}

QFont Laebl::Font() const
{
    return lbl->font();
}

void Laebl::resetFont()
{
    lbl->setFont(AmbientFont());
    PropertyChanged(QStringLiteral("Font"));
}

void Laebl::changeEvent(QEvent *e)
{
    QFont f;
    if (takeOwnFont(e, f)) {
        lbl->setFont(f);
        PropertyChanged(QStringLiteral("Font"));
    }
    UserControl::changeEvent(e);
}

QVariant Laebl::Alignment() const
{
    const Qt::Alignment h = lbl->alignment() & Qt::AlignHorizontal_Mask;
    const qint16 n = h & Qt::AlignRight ? 1 : h & Qt::AlignHCenter ? 2 : 0;
    return QVariant::fromValue(n);
}

bool Laebl::setAlignment(const QVariant &v)
{
    bool number = false;
    const int n = v.toInt(&number);
    if (!number || n < 0 || n > 2)
        return false;
    const auto a = n == 1   ? AlignmentConstants::vbRightJustify
                   : n == 2 ? AlignmentConstants::vbCenter
                            : AlignmentConstants::vbLeftJustify;
    lbl->setAlignment(alignmentFlags(a) | (lbl->alignment() & Qt::AlignVertical_Mask));
    return true;
}

bool Laebl::RightToLeft() const
{
    return lbl->layoutDirection() == Qt::RightToLeft;
}

void Laebl::setRightToLeft(bool on)
{
    lbl->setLayoutDirection(on ? Qt::RightToLeft : Qt::LeftToRight);
}

void Laebl::InitProperties()
{
    setBackColor(DefaultBackColor);
}

void Laebl::WriteProperties(PropertyBag &bag) const
{
    bag.WriteProperty(QStringLiteral("BackColor"), m_BackColor, DefaultBackColor);
    bag.WriteProperty(QStringLiteral("Font"), lbl->font(), AmbientFont());
}

void Laebl::ReadProperties(const PropertyBag &bag)
{
    m_BackColor = bag.ReadProperty(QStringLiteral("BackColor"), DefaultBackColor).toUInt();
    lbl->setFont(bag.ReadProperty(QStringLiteral("Font"), AmbientFont()).value<QFont>());
}

void Laebl::showEvent(QShowEvent *e)
{
    UserControl::showEvent(e);
    // Each showing applies the stored background.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, oleToColor(m_BackColor, QApplication::palette(this)));
    setPalette(pal);
}

void Laebl::resizeEvent(QResizeEvent *e)
{
    UserControl::resizeEvent(e);
    lbl->setGeometry(rect());
}

bool Laebl::eventFilter(QObject *watched, QEvent *e)
{
    // A hidden label receives no clicks, so only a showing one raises Click.
    if (watched == lbl && e->type() == QEvent::MouseButtonRelease) {
        auto *m = static_cast<QMouseEvent *>(e);
        if (lbl->isVisible() && lbl->rect().contains(m->position().toPoint()))
            emit Click();
        return true;
    }
    return UserControl::eventFilter(watched, e);
}

} // namespace Veltrix
