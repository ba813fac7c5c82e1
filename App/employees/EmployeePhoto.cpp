/*
 * Converts a picture to the stored photo form and passes reads and writes on to EmpEdit. toBitmap
 * stretches any image onto a white square of Side by Side pixels without keeping its aspect ratio,
 * so transparent parts show white, and encodes it as a BMP of RGB888 pixels. An empty array means
 * the encoding failed. Clearing a photo stores an empty array, and load gives a null image when
 * nothing was read.
 */
#include "EmployeePhoto.h"
#include "EmployeeEditorLogic.h"

#include <QBuffer>
#include <QPainter>

namespace EmployeePhoto {

QByteArray toBitmap(const QImage &picture)
{
    QImage canvas(Side, Side, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(0, 0, Side, Side), picture);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!canvas.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP"))
        return {};
    return bytes;
}

QImage load(int employeeId, QString *error)
{
    const QByteArray bytes = EmpEdit::readPhoto(employeeId, error);
    if (bytes.isEmpty())
        return {};
    return QImage::fromData(bytes);
}

bool store(int employeeId, bool createdHere, const QByteArray &bitmap, EmpEdit::Refusal *refusal, QString *error)
{
    return EmpEdit::storePhoto(employeeId, createdHere, bitmap, refusal, error);
}

bool clear(int employeeId, bool createdHere, EmpEdit::Refusal *refusal, QString *error)
{
    return store(employeeId, createdHere, QByteArray(), refusal, error);
}

} // namespace EmployeePhoto
