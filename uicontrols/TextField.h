#pragma once

#include "Veltrix.h"

#include <QLineEdit>
#include <QPixmap>
#include <QProxyStyle>

namespace Veltrix {

class TextBox;

// The text box's inner field `txt`: a line edit whose events go to its TextBox first. The box
// decides and calls back the line edit's own handling where the key or click goes ahead.
class TextField : public QLineEdit {
public:
    explicit TextField(TextBox *owner);

    // Border, look and password character, drawn by the field's own style.
    void setBorder(bool single, bool threeD);
    bool border() const { return m_border; }
    bool threeD() const { return m_threeD; }
    void setPasswordCharacter(QChar c);
    QChar passwordCharacter() const { return m_passwordChar; }

    // The mouse pointer number and its picture.
    QPixmap mouseIcon;
    MousePointerConstants::Value mousePointer = MousePointerConstants::vbDefault;

    // The line edit's own handling.
    void defaultKeyPress(QKeyEvent *e) { QLineEdit::keyPressEvent(e); }
    void defaultMousePress(QMouseEvent *e) { QLineEdit::mousePressEvent(e); }
    void defaultMouseRelease(QMouseEvent *e) { QLineEdit::mouseReleaseEvent(e); }
    void defaultMouseMove(QMouseEvent *e) { QLineEdit::mouseMoveEvent(e); }
    void defaultDoubleClick(QMouseEvent *e) { QLineEdit::mouseDoubleClickEvent(e); }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    TextBox *m_owner;
    bool m_border = true;
    bool m_threeD = true;
    QChar m_passwordChar;
};

// Draws the field as the forms runtime's text field: the background, no border, a single black
// line (flat) or a sunken edge two pixels wide (three-dimensional); and the chosen password
// character.
class FieldStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement pe, const QStyleOption *opt, QPainter *p, const QWidget *w) const override;
    int pixelMetric(PixelMetric m, const QStyleOption *opt, const QWidget *w) const override;
    int styleHint(StyleHint h, const QStyleOption *opt, const QWidget *w, QStyleHintReturn *ret) const override;
};

} // namespace Veltrix
