#include "Cadre.h"

#include "InnerPart.h"
#include "PropertyBag.h"
#include "Twips.h"

namespace Veltrix {

Cadre::Cadre(QWidget *parent)
    : UserControl(parent), cmd(new InnerPart(QStringLiteral("cmd"), this)), pic1(new InnerPart(QStringLiteral("pic1"), this)),
      cmdCaption(new InnerPart(QStringLiteral("cmdCaption"), pic1)), Pic2(new InnerPart(QStringLiteral("Pic2"), this))
{
    cmd->setRaised(true);
    cmdCaption->setRaised(true);
    for (InnerPart *part : {cmd, pic1, cmdCaption, Pic2})
        part->setEnabled(false);
    // The parts lie under whatever the host puts on the frame.
    Pic2->lower();
    pic1->lower();
    cmd->lower();
    cmdCaption->setGeometry(twipsToPixels(QRect(0, CadreRules::CaptionBarTop, 0, CadreRules::CaptionBarHeight)));
    setMinimumSize(twipsToPixels(CadreRules::Minimum));
    InitProperties();
    resize(twipsToPixels(CadreRules::NewSize));
}

QSize Cadre::sizeHint() const
{
    return twipsToPixels(CadreRules::NewSize);
}

QSize Cadre::minimumSizeHint() const
{
    return twipsToPixels(CadreRules::Minimum);
}

uint Cadre::BackColor() const
{
    return pic1->BackColor();
}

void Cadre::setBackColor(uint ole)
{
    pic1->setBackColor(ole);
    Pic2->setBackColor(ole);
    PropertyChanged(QStringLiteral("BackColor"));
}

uint Cadre::CaptionColor() const
{
    return cmdCaption->BackColor();
}

void Cadre::setCaptionColor(uint ole)
{
    cmdCaption->setBackColor(ole);
    PropertyChanged(QStringLiteral("CaptionColor"));
}

uint Cadre::BorderColor() const
{
    return cmd->BackColor();
}

void Cadre::setBorderColor(uint ole)
{
    cmd->setBackColor(ole);
    PropertyChanged(QStringLiteral("BorderColor"));
}

QString Cadre::Caption() const
{
    return cmdCaption->Caption();
}

void Cadre::setCaption(const QString &text)
{
    cmdCaption->setCaption(text);
    PropertyChanged(QStringLiteral("Caption"));
}

QFont Cadre::Font() const
{
    return cmdCaption->font();
}

void Cadre::resetFont()
{
    cmdCaption->setFont(AmbientFont());
    PropertyChanged(QStringLiteral("Font"));
}

void Cadre::changeEvent(QEvent *e)
{
    QFont f;
    if (takeOwnFont(e, f)) {
        cmdCaption->setFont(f);
        PropertyChanged(QStringLiteral("Font"));
    }
    UserControl::changeEvent(e);
}

void Cadre::InitProperties()
{
    pic1->setBackColor(0x00C0C000u);
    Pic2->setBackColor(0x00C0C000u);
    cmd->setBackColor(0x00C00000u);
    cmdCaption->setBackColor(0x008000u);
    cmdCaption->setCaption(QString());
}

void Cadre::WriteProperties(PropertyBag &bag) const
{
    // Both panels share the colour: the body's write replaces the strip's.
    bag.WriteProperty(QStringLiteral("BackColor"), pic1->BackColor(), DefaultBackColor);
    bag.WriteProperty(QStringLiteral("BackColor"), Pic2->BackColor(), DefaultBackColor);
    bag.WriteProperty(QStringLiteral("BorderColor"), cmd->BackColor(), DefaultBorderColor);
    // The caption colour's default is the whole number 8000: a value of 8000 is left out.
    bag.WriteProperty(QStringLiteral("CaptionColor"), cmdCaption->BackColor(), DefaultCaptionColor);
    bag.WriteProperty(QStringLiteral("Caption"), cmdCaption->Caption(), QString());
    bag.WriteProperty(QStringLiteral("Font"), cmdCaption->font(), AmbientFont());
}

void Cadre::ReadProperties(const PropertyBag &bag)
{
    pic1->setBackColor(bag.ReadProperty(QStringLiteral("BackColor"), DefaultBackColor).toUInt());
    Pic2->setBackColor(bag.ReadProperty(QStringLiteral("BackColor"), DefaultBackColor).toUInt());
    cmd->setBackColor(bag.ReadProperty(QStringLiteral("BorderColor"), DefaultBorderColor).toUInt());
    cmdCaption->setBackColor(bag.ReadProperty(QStringLiteral("CaptionColor"), DefaultCaptionColor).toUInt());
    cmdCaption->setCaption(bag.ReadProperty(QStringLiteral("Caption"), QString()).toString());
    cmdCaption->setFont(bag.ReadProperty(QStringLiteral("Font"), AmbientFont()).value<QFont>());
}

void Cadre::resizeEvent(QResizeEvent *e)
{
    UserControl::resizeEvent(e);
    const QSize tw = pixelsToTwips(size());
    const CadreRules::Layout l = CadreRules::layout(tw);
    // Compared in pixels: the minimum's pixels may read back a few twips short of it.
    if (twipsToPixels(l.size) != size()) {
        resize(twipsToPixels(l.size));
        return;
    }
    cmd->setGeometry(twipsToPixels(l.cmd));
    pic1->setGeometry(twipsToPixels(l.pic1));
    Pic2->setGeometry(twipsToPixels(l.Pic2));
    // The caption bar keeps its top and height.
    cmdCaption->setGeometry(0, cmdCaption->y(), twipsToPixels(l.captionWidth), cmdCaption->height());
}

} // namespace Veltrix
