/*
 * Builds the frame from four disabled inner parts and forwards each property to them. The
 * constructor creates and stacks the parts. InitProperties gives them their starting values,
 * ReadProperties and WriteProperties move the same values through a PropertyBag, and resizeEvent
 * places the parts from the twip layout that CadreRules computes. Each property setter here
 * reports its property through PropertyChanged after changing the part; InitProperties and
 * ReadProperties write the parts directly and report nothing.
 */
#include "Cadre.h"

#include "InnerPart.h"
#include "PropertyBag.h"
#include "Twips.h"

namespace Veltrix {

// The four parts that hold the frame's values.
class CadrePrivate {
public:
    // The parts are owned through Qt's parent chain, not by this struct, so the struct's
    // destruction leaves them to their parents.
    InnerPart *cmd = nullptr;
    InnerPart *pic1 = nullptr;
    InnerPart *cmdCaption = nullptr;
    InnerPart *Pic2 = nullptr;
};

Cadre::Cadre(QWidget *parent) : UserControl(parent), d(std::make_unique<CadrePrivate>())
{
    d->cmd = new InnerPart(QStringLiteral("cmd"), this);
    d->pic1 = new InnerPart(QStringLiteral("pic1"), this);
    // A child of pic1 rather than of the frame, so the caption bar moves with the strip and its
    // geometry is in pic1's coordinates.
    d->cmdCaption = new InnerPart(QStringLiteral("cmdCaption"), d->pic1);
    d->Pic2 = new InnerPart(QStringLiteral("Pic2"), this);
    d->cmd->setRaised(true);
    d->cmdCaption->setRaised(true);
    // Disabled widgets do not handle mouse or keyboard events of their own.
    for (InnerPart *part : {d->cmd, d->pic1, d->cmdCaption, d->Pic2})
        part->setEnabled(false);
    // The parts lie under whatever the host puts on the frame.
    d->Pic2->lower();
    d->pic1->lower();
    // Each lower() sends a part to the bottom, so after these three the stack runs, bottom up,
    // cmd, pic1, Pic2, with any later children above them.
    d->cmd->lower();
    // Only top and height matter here: the width stays 0 until resizeEvent gives it the layout's
    // caption width, and resizeEvent keeps this top and height.
    d->cmdCaption->setGeometry(twipsToPixels(QRect(0, CadreRules::CaptionBarTop, 0, CadreRules::CaptionBarHeight)));
    setMinimumSize(twipsToPixels(CadreRules::Minimum));
    InitProperties();
    resize(twipsToPixels(CadreRules::NewSize));
}

Cadre::~Cadre() = default;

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
    // The strip alone answers; setBackColor and ReadProperties give the body the same value.
    return d->pic1->BackColor();
}

void Cadre::setBackColor(uint ole)
{
    d->pic1->setBackColor(ole);
    d->Pic2->setBackColor(ole);
    PropertyChanged(QStringLiteral("BackColor"));
}

uint Cadre::CaptionColor() const
{
    return d->cmdCaption->BackColor();
}

void Cadre::setCaptionColor(uint ole)
{
    d->cmdCaption->setBackColor(ole);
    PropertyChanged(QStringLiteral("CaptionColor"));
}

uint Cadre::BorderColor() const
{
    return d->cmd->BackColor();
}

void Cadre::setBorderColor(uint ole)
{
    d->cmd->setBackColor(ole);
    PropertyChanged(QStringLiteral("BorderColor"));
}

QString Cadre::Caption() const
{
    return d->cmdCaption->Caption();
}

void Cadre::setCaption(const QString &text)
{
    d->cmdCaption->setCaption(text);
    PropertyChanged(QStringLiteral("Caption"));
}

QFont Cadre::Font() const
{
    return d->cmdCaption->font();
}

void Cadre::resetFont()
{
    d->cmdCaption->setFont(AmbientFont());
    PropertyChanged(QStringLiteral("Font"));
}

void Cadre::changeEvent(QEvent *e)
{
    QFont f;
    if (takeOwnFont(e, f)) {
        d->cmdCaption->setFont(f);
        PropertyChanged(QStringLiteral("Font"));
    }
    // The base handler runs for every change, whether or not a font was taken.
    UserControl::changeEvent(e);
}

void Cadre::InitProperties()
{
    // The parts are written directly, so no PropertyChanged is raised while the starting values go
    // in.
    d->pic1->setBackColor(0x00C0C000u);
    d->Pic2->setBackColor(0x00C0C000u);
    d->cmd->setBackColor(0x00C00000u);
    d->cmdCaption->setBackColor(0x008000u);
    d->cmdCaption->setCaption(QString());
}

void Cadre::WriteProperties(PropertyBag &bag) const
{
    // Both panels share the colour: the body's write replaces the strip's.
    bag.WriteProperty(QStringLiteral("BackColor"), d->pic1->BackColor(), DefaultBackColor);
    bag.WriteProperty(QStringLiteral("BackColor"), d->Pic2->BackColor(), DefaultBackColor);
    bag.WriteProperty(QStringLiteral("BorderColor"), d->cmd->BackColor(), DefaultBorderColor);
    // The caption colour's default is the whole number 8000: a value of 8000 is left out.
    bag.WriteProperty(QStringLiteral("CaptionColor"), d->cmdCaption->BackColor(), DefaultCaptionColor);
    bag.WriteProperty(QStringLiteral("Caption"), d->cmdCaption->Caption(), QString());
    bag.WriteProperty(QStringLiteral("Font"), d->cmdCaption->font(), AmbientFont());
}

void Cadre::ReadProperties(const PropertyBag &bag)
{
    // Both panels read the one BackColor key, so after loading they always share a colour.
    d->pic1->setBackColor(bag.ReadProperty(QStringLiteral("BackColor"), DefaultBackColor).toUInt());
    d->Pic2->setBackColor(bag.ReadProperty(QStringLiteral("BackColor"), DefaultBackColor).toUInt());
    d->cmd->setBackColor(bag.ReadProperty(QStringLiteral("BorderColor"), DefaultBorderColor).toUInt());
    d->cmdCaption->setBackColor(bag.ReadProperty(QStringLiteral("CaptionColor"), DefaultCaptionColor).toUInt());
    d->cmdCaption->setCaption(bag.ReadProperty(QStringLiteral("Caption"), QString()).toString());
    // A missing Font falls back to the host's ambient font, the same default that WriteProperties
    // leaves out.
    d->cmdCaption->setFont(bag.ReadProperty(QStringLiteral("Font"), AmbientFont()).value<QFont>());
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
    d->cmd->setGeometry(twipsToPixels(l.cmd));
    d->pic1->setGeometry(twipsToPixels(l.pic1));
    d->Pic2->setGeometry(twipsToPixels(l.Pic2));
    // The caption bar keeps its top and height.
    d->cmdCaption->setGeometry(0, d->cmdCaption->y(), twipsToPixels(l.captionWidth), d->cmdCaption->height());
}

} // namespace Veltrix
