#include "Format.h"
#include "Report.h"
#include "ReportPrivate.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace Reports;

namespace {

constexpr int kDpi = 300;
constexpr double kMargin = 5, kRow = 8;

double px(double mm)
{
    return mm * kDpi / 25.4;
}

} // namespace

// A one-line cell is drawn from a line shaped once per print. Wherever its alignment puts it,
// and on the rows that draw it again from the kept line, it must land on the very pixels that
// QPainter::drawText gives the same text in the same box.
TEST(ReportText, KeptLinesLandWhereDrawTextPutsThem)
{
    const struct {
        const char *align, *valign;
        const char *attributes; // the cell's other attributes
        bool number;
    } cases[] = {
        {"left", "top", "", false},     {"center", "center", "", false},
        {"right", "bottom", "", false}, {"left", "center", "wrap='true'", false},
        {"right", "center", "", true},  {"center", "bottom", "bold='true'", true},
    };
    for (const auto &c : cases) {
        const QString field = c.number ? QStringLiteral("[Amount|#,##0.00]") : QStringLiteral("[Dept]");
        const QByteArray xml = QStringLiteral("<report><page width='120' height='80' margin='%1'/><data name='HRDB'/>"
                                              "<detail height='%2'><text x='10' y='1' w='60' h='6' size='9' align='%3' "
                                              "valign='%4' %5>%6</text></detail></report>")
                                   .arg(kMargin)
                                   .arg(kRow)
                                   .arg(QLatin1String(c.align), QLatin1String(c.valign), QLatin1String(c.attributes), field)
                                   .toUtf8();
        Report r;
        QString error;
        ASSERT_TRUE(r.loadFromData(xml, QString(), &error)) << qPrintable(error);
        DataSet ds;
        ds.fields = QStringList{QStringLiteral("Dept"), QStringLiteral("Amount")};
        // The first two rows repeat: the second is drawn from the line kept for the first.
        const QStringList depts{QStringLiteral("Recursos Humanos"), QStringLiteral("Recursos Humanos"),
                                QStringLiteral("Finanças e Contabilidade")};
        const QList<double> amounts{1234567.5, 1234567.5, 385000};
        for (int i = 0; i < 3; ++i)
            ds.rows << QVariantList{depts[i], amounts[i]};
        ASSERT_TRUE(r.setData(QStringLiteral("HRDB"), ds));
        const QImage page = r.renderPage(0, kDpi);

        QImage expected(page.size(), QImage::Format_RGB32);
        expected.setDotsPerMeterX(page.dotsPerMeterX());
        expected.setDotsPerMeterY(page.dotsPerMeterY());
        expected.fill(Qt::white);
        {
            QPainter p(&expected);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setRenderHint(QPainter::TextAntialiasing, true);
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            const Element &e = r.reportTemplate().detail->elements.first();
            p.setFont(makeFont(e));
            p.setPen(e.color);
            int flags = int(e.align) | (e.wrap ? Qt::TextWordWrap : Qt::TextSingleLine);
            if (c.number)
                flags |= Qt::TextDontClip;
            for (int i = 0; i < 3; ++i) {
                const QRectF cell(px(kMargin + 10), px(kMargin + i * kRow + 1), px(60), px(6));
                const QRectF inner = cell.adjusted(px(kPadX), px(kPadY), -px(kPadX), -px(kPadY));
                p.drawText(inner, flags, c.number ? formatNumber(amounts[i], QStringLiteral("#,##0.00")) : depts[i]);
            }
        }
        EXPECT_TRUE(page == expected) << c.align << " " << c.valign << " " << c.attributes;
    }
}
