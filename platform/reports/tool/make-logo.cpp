// Draws the company mark of the report folder, reports/LOGO.JPG: a neutral emblem (a rounded square
// with three rising bars and a ring) and the word "HR OFFICE". Run once; the JPG is committed.
//   make-logo reports/LOGO.JPG
#include "FailureLog.h"
#include "NumericLocale.h"
#include "Settings.h"
#include "WholeFile.h"

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

int main(int argc, char **argv)
{
    Settings::useOffscreenPlatformUnlessSet();
    QGuiApplication app(argc, argv);
    // What is written to files never follows the office's locale: LC_NUMERIC stays "C" (NumericLocale.h).
    NumericLocale::keepC();
    if (argc < 2) {
        std::fprintf(stderr, "usage: make-logo OUTPUT.JPG\n");
        return 2;
    }
    const int w = 600, h = 280;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    const QColor navy(0x1f, 0x3b, 0x5c), teal(0x2a, 0x9d, 0x8f), light(0xe9, 0xf1, 0xf7);
    const QRectF emblem(40, 30, 220, 220);
    QLinearGradient g(emblem.topLeft(), emblem.bottomRight());
    g.setColorAt(0, navy);
    g.setColorAt(1, navy.darker(130));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(emblem, 36, 36);

    // Three rising bars: people, growth, order.
    p.setBrush(light);
    const double base = emblem.bottom() - 42, bw = 34;
    const double heights[] = {50, 80, 110};
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(emblem.left() + 40 + i * (bw + 16), base - heights[i], bw, heights[i]), 6, 6);
    // A ring over the tallest bar.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(teal, 12));
    p.drawEllipse(QPointF(emblem.left() + 40 + 2 * (bw + 16) + bw / 2, base - heights[2] - 28), 16, 16);
    p.setPen(QPen(teal, 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(emblem.left() + 32, base + 14), QPointF(emblem.right() - 32, base + 14));

    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(70);
    f.setBold(true);
    p.setFont(f);
    p.setPen(navy);
    p.drawText(QRectF(285, 60, 300, 90), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("HR"));
    f.setPixelSize(44);
    f.setBold(false);
    p.setFont(f);
    p.setPen(teal);
    p.drawText(QRectF(285, 140, 300, 70), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("OFFICE"));
    p.setPen(QPen(navy, 3));
    p.drawLine(QPointF(288, 220), QPointF(560, 220));
    f.setPixelSize(20);
    p.setFont(f);
    p.setPen(navy);
    p.drawText(QRectF(288, 228, 300, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("People and payroll"));
    p.end();
    const QString path = QString::fromLocal8Bit(argv[1]);
    QBuffer jpg;
    jpg.open(QIODevice::WriteOnly);
    if (!img.save(&jpg, "JPG", 92)) {
        Log::failure(QStringLiteral("make-logo"), QStringLiteral("cannot encode %1").arg(path));
        return 1;
    }
    QString error;
    if (!WholeFile::write(path, jpg.data(), &error)) {
        Log::failure(QStringLiteral("make-logo"), error);
        return 1;
    }
    return 0;
}
