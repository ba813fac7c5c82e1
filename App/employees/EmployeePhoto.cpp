#include "EmployeePhoto.h"
#include "Db.h"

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
    const QVariant v = Db::scalar(Db::SqlText(QStringLiteral("SELECT Img FROM Employee WHERE ID = ?"), {employeeId}), error);
    if (v.isNull())
        return {};
    return QImage::fromData(v.toByteArray());
}

bool store(int employeeId, const QByteArray &bitmap, QString *error)
{
    const QVariant value = bitmap.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(bitmap);
    const Db::Result r = Db::exec(Db::SqlText(QStringLiteral("UPDATE Employee SET Img = ? WHERE ID = ?"), {value, employeeId}));
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

bool clear(int employeeId, QString *error)
{
    return store(employeeId, QByteArray(), error);
}

} // namespace EmployeePhoto
