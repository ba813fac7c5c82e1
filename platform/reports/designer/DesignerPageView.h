#pragma once

#include "TemplateDocument.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QWidget>

namespace Reports {

// The page of the designer: every band of the template one below the other under a caption
// strip, painted by the report engine with each text showing its placeholders as written.
// A click chooses an element (or, on a caption, its band); dragging moves it in steps of
// 0.5 mm, and so do the arrow keys; Delete removes it.
class DesignerPageView : public QWidget {
    Q_OBJECT
public:
    explicit DesignerPageView(TemplateDocument &doc, QWidget *parent = nullptr);

    DesignerSelection selection() const { return m_selection; }
    void setSelection(const DesignerSelection &s);
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

    // Where a point of a band (millimetres from its top left corner) is in the widget.
    QPointF toWidget(int band, const QPointF &mm) const;
    // The template redrawn after a change of the document.
    void refresh();

    QSize sizeHint() const override;

    static constexpr double kStep = 0.5;    // millimetres per arrow key and per step of a drag
    static constexpr double kCaption = 5.0; // millimetres of the caption strip above each band

signals:
    void selectionChanged(const DesignerSelection &s);
    void removeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Slot {
        double top = 0; // millimetres from the top of the page to the band's body
        double height = 0;
    };
    double dpi() const { return 96.0 * m_zoom; }
    double px(double mm) const { return mm * dpi() / 25.4; }
    double mm(double pixels) const { return pixels * 25.4 / dpi(); }
    QPointF origin() const; // the page's top left corner in the widget
    QRectF elementRect(int band, const Element &e) const;
    DesignerSelection hit(const QPointF &pos) const;
    void render();
    void moveSelected(double dx, double dy, bool newStep);

    TemplateDocument &m_doc;
    DesignerSelection m_selection;
    double m_zoom = 1.0;
    QList<Slot> m_slots;
    double m_pageHeight = 0; // millimetres
    QImage m_image;

    bool m_dragging = false;
    bool m_dragMoved = false;
    QPointF m_dragStart; // millimetres
    Element m_dragOrigin;
};

} // namespace Reports
