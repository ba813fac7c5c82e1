#pragma once

#include <QColor>
#include <QWidget>

namespace Veltrix {

// The button's border `shp`: a rectangle outline one pixel wide in the current set's border
// colour, transparent inside and to the mouse.
class ButtonShape : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor BorderColor READ borderColor WRITE setBorderColor)

public:
    explicit ButtonShape(QWidget *parent);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &c);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QColor m_borderColor = Qt::black;
};

} // namespace Veltrix
