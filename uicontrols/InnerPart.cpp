/*
 * Paints an inner part: the OLE background colour resolved against the application palette, then a
 * one-pixel raised edge when asked, then the caption centred on one line. Each setter stores its
 * value and schedules a repaint, and paintEvent reads all three values.
 */
#include "InnerPart.h"

#include "OleColor.h"

#include <QApplication>
#include <QPainter>

namespace Veltrix {

InnerPart::InnerPart(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
}

void InnerPart::setBackColor(uint ole)
{
    m_back = ole;
    update();
}

void InnerPart::setCaption(const QString &text)
{
    m_caption = text;
    update();
}

void InnerPart::setRaised(bool raised)
{
    m_raised = raised;
    update();
}

void InnerPart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette pal = QApplication::palette(this);
    const QRect r = rect();
    p.fillRect(r, oleToColor(m_back, pal));
    // The top and left edges are light and the bottom and right are shadow; a part one pixel wide
    // or high gets no edge.
    if (m_raised && r.width() > 1 && r.height() > 1) {
        p.setPen(pal.color(QPalette::Active, QPalette::Light));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(pal.color(QPalette::Active, QPalette::Shadow));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    if (!m_caption.isEmpty()) {
        p.setFont(font());
        p.setPen(pal.color(QPalette::Active, QPalette::ButtonText));
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, m_caption);
    }
}

} // namespace Veltrix
