#include "Img4MsAccessRpt.h"

#include "OleColor.h"
#include "Twips.h"

#include <QApplication>
#include <QImageReader>
#include <QLabel>

namespace Veltrix {

Img4MsAccessRpt::Img4MsAccessRpt(QWidget *parent) : UserControl(parent), img(new QLabel(this))
{
    img->setObjectName(QStringLiteral("img"));
    img->setScaledContents(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, oleToColor(0x80000005u, QApplication::palette(this)));
    setPalette(pal);
    resize(twipsToPixels(ImageHolderRules::NewSize));
}

QSize Img4MsAccessRpt::sizeHint() const
{
    return twipsToPixels(ImageHolderRules::NewSize);
}

void Img4MsAccessRpt::GetImage(const QString &FileName)
{
    QImage image;
    if (!FileName.isEmpty()) {
        QImageReader reader(FileName);
        reader.setAutoTransform(true);
        image = reader.read();
    }
    if (image.isNull())
        img->clear();
    else
        img->setPixmap(QPixmap::fromImage(image));
}

void Img4MsAccessRpt::ClearPic()
{
    img->clear();
}

QPixmap Img4MsAccessRpt::picture() const
{
    return img->pixmap();
}

void Img4MsAccessRpt::resizeEvent(QResizeEvent *e)
{
    UserControl::resizeEvent(e);
    img->setGeometry(twipsToPixels(ImageHolderRules::image(pixelsToTwips(size()))));
}

} // namespace Veltrix
