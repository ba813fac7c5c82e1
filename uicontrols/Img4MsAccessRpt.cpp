/*
 * A user control that shows one picture from a file, stretched over the area ImageHolderRules
 * gives it inside the control. GetImage reads the file and hands the result to the inner label,
 * ClearPic empties the label, and resizeEvent places the label again whenever the control changes
 * size, so the picture follows the control.
 */
#include "Img4MsAccessRpt.h"

#include "OleColor.h"
#include "Twips.h"

#include <QApplication>
#include <QImageReader>
#include <QLabel>

namespace Veltrix {

// The label that shows the picture.
class Img4MsAccessRptPrivate {
public:
    QLabel *img = nullptr;
};

Img4MsAccessRpt::Img4MsAccessRpt(QWidget *parent) : UserControl(parent), d(std::make_unique<Img4MsAccessRptPrivate>())
{
    d->img = new QLabel(this);
    d->img->setObjectName(QStringLiteral("img"));
    // The pixmap is stretched to the label's rectangle rather than shown at its own size.
    d->img->setScaledContents(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, oleToColor(0x80000005u, QApplication::palette(this)));
    setPalette(pal);
    resize(twipsToPixels(ImageHolderRules::NewSize));
}

Img4MsAccessRpt::~Img4MsAccessRpt() = default;

QSize Img4MsAccessRpt::sizeHint() const
{
    return twipsToPixels(ImageHolderRules::NewSize);
}

void Img4MsAccessRpt::GetImage(const QString &FileName)
{
    QImage image;
    if (!FileName.isEmpty()) {
        QImageReader reader(FileName);
        // The file's orientation data is applied, so a picture stored rotated shows upright.
        reader.setAutoTransform(true);
        image = reader.read();
    }
    // An empty name, a missing file or an unreadable format all leave the image null, and the old
    // picture is cleared.
    if (image.isNull())
        d->img->clear();
    else
        d->img->setPixmap(QPixmap::fromImage(image));
}

void Img4MsAccessRpt::ClearPic()
{
    d->img->clear();
}

QPixmap Img4MsAccessRpt::picture() const
{
    return d->img->pixmap();
}

void Img4MsAccessRpt::resizeEvent(QResizeEvent *e)
{
    UserControl::resizeEvent(e);
    // The size goes to twips, ImageHolderRules picks the picture's rectangle in twips, and the
    // result comes back to pixels.
    d->img->setGeometry(twipsToPixels(ImageHolderRules::image(pixelsToTwips(size()))));
}

} // namespace Veltrix
