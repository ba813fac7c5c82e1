#pragma once

#include <QWidget>

namespace Veltrix {

// An inner part of a control drawn as a flat area of one OLE colour, with an optional centred
// caption: the panels and graphical buttons the controls are built from. It paints its own
// colours, so a disabled part looks as its colours say rather than greyed.
class InnerPart : public QWidget {
    Q_OBJECT
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)

public:
    InnerPart(const QString &name, QWidget *parent);

    uint BackColor() const { return m_back; }
    void setBackColor(uint ole);
    QString Caption() const { return m_caption; }
    void setCaption(const QString &text);
    // Draws a raised edge, as a graphical command button does.
    void setRaised(bool raised);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    uint m_back = 0x8000000Fu;
    QString m_caption;
    bool m_raised = false;
};

} // namespace Veltrix
