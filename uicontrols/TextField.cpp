/*
 * Routes the field's key, mouse, input-method and focus events to the owning TextBox, which
 * decides whether the line edit's own handling runs; key release and focus-out run the line edit's
 * handling first and then tell the box. Pasting from the context menu and dropping both go through
 * the box's acceptsUntypedText and fittingPart, so untyped text meets the same filter and length
 * limit as typing. FieldStyle, owned by the field, draws the border and the password character
 * from the field's own state, which setBorder and setPasswordCharacter change before making the
 * line edit measure again.
 */
#include "TextField.h"

#include "TextBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyleOptionFrame>
#include <qdrawutil.h>

namespace Veltrix {

TextField::TextField(TextBox *owner) : QLineEdit(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("txt"));
    // Without tracking, mouseMoveEvent would arrive only while a button is held, and the box could
    // not raise MouseMove on a plain hover.
    setMouseTracking(true);
    // QWidget::setStyle does not take ownership, so the style is parented to the field and is
    // deleted with it.
    auto *style = new FieldStyle;
    style->setParent(this);
    setStyle(style);
}

void TextField::setBorder(bool single, bool threeD)
{
    m_border = single;
    m_threeD = threeD;
    setFrame(single);
    // The frame width comes from the style: have the field measure it again.
    QEvent styleChanged(QEvent::StyleChange);
    QApplication::sendEvent(this, &styleChanged);
    update();
}

void TextField::setPasswordCharacter(QChar c)
{
    m_passwordChar = c;
    setEchoMode(c.isNull() ? QLineEdit::Normal : QLineEdit::Password);
    // The line edit reads the password character as a style hint on a style change, so the event
    // is sent only after m_passwordChar is stored.
    QEvent styleChanged(QEvent::StyleChange);
    QApplication::sendEvent(this, &styleChanged);
}

void TextField::keyPressEvent(QKeyEvent *e)
{
    // The line edit's handler is not called here: the box calls defaultKeyPress only when the key
    // goes ahead, so a refused key never reaches the text.
    m_owner->fieldKeyPress(e);
}
void TextField::keyReleaseEvent(QKeyEvent *e)
{
    QLineEdit::keyReleaseEvent(e);
    m_owner->fieldKeyRelease(e);
}

void TextField::inputMethodEvent(QInputMethodEvent *e)
{
    // Characters composed by an input method are typed characters: they go through the filter.
    if (e->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(e);
        return;
    }
    const QString commit = e->commitString();
    // The committed text is taken out: the line edit gets only the preedit, so the composition
    // display stays current, and committed characters reach the text only through fieldTyped.
    QInputMethodEvent rest(e->preeditString(), e->attributes());
    QLineEdit::inputMethodEvent(&rest);
    m_owner->fieldTyped(commit);
}

void TextField::mousePressEvent(QMouseEvent *e)
{
    m_owner->fieldMousePress(e);
}
void TextField::mouseReleaseEvent(QMouseEvent *e)
{
    m_owner->fieldMouseRelease(e);
}
void TextField::mouseMoveEvent(QMouseEvent *e)
{
    m_owner->fieldMouseMove(e);
}
void TextField::mouseDoubleClickEvent(QMouseEvent *e)
{
    m_owner->fieldDoubleClick(e);
}

void TextField::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    m_owner->fieldFocusOut(e);
}

void TextField::contextMenuEvent(QContextMenuEvent *e)
{
    // In date mode no menu opens; accepting the event keeps it from reaching the box.
    if (m_owner->AcceptType() == CharacterType::DateOnly) {
        e->accept(); // the right click has been refused with a message
        return;
    }
    // The line edit's own menu, whose Paste is the box's: as typed text, as much as fits, and
    // none where typing is filtered.
    QMenu *menu = createStandardContextMenu();
    // popup does not block, so the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString pasteText = QLineEdit::tr("&Paste"); // as the line edit names its menu item
    for (QAction *action : menu->actions()) {
        if (action->objectName() != QLatin1String("edit-paste") && !action->text().startsWith(pasteText))
            continue;
        // Removes the line edit's own paste connection, so only the box's paste, or none, runs.
        QObject::disconnect(action, &QAction::triggered, this, nullptr);
        if (m_owner->acceptsUntypedText())
            connect(action, &QAction::triggered, m_owner, [owner = m_owner] { owner->pasteTyped(QClipboard::Clipboard); });
        else
            action->setEnabled(false);
    }
    menu->popup(e->globalPos());
}

void TextField::dragEnterEvent(QDragEnterEvent *e)
{
    if (m_owner->acceptsUntypedText())
        QLineEdit::dragEnterEvent(e);
    else
        e->ignore();
}

void TextField::dragMoveEvent(QDragMoveEvent *e)
{
    if (m_owner->acceptsUntypedText())
        QLineEdit::dragMoveEvent(e);
    else
        e->ignore();
}

void TextField::dropEvent(QDropEvent *e)
{
    if (!m_owner->acceptsUntypedText() || !e->mimeData()->hasText()) {
        e->ignore();
        return;
    }
    // Dropped text is typed text: as much of it as fits (the drop replaces no selection).
    QMimeData fitted;
    fitted.setText(m_owner->fittingPart(e->mimeData()->text(), false));
    // The line edit handles a copy carrying the trimmed text; its action and acceptance are copied
    // back. With a limit of 10 and 8 characters in the field, a drop of "abcdef" arrives as "ab".
    QDropEvent drop(e->position(), e->possibleActions(), &fitted, e->buttons(), e->modifiers(), e->type());
    drop.setDropAction(e->dropAction());
    QLineEdit::dropEvent(&drop);
    e->setDropAction(drop.dropAction());
    e->setAccepted(drop.isAccepted());
}

// ---- style ----

void FieldStyle::drawPrimitive(PrimitiveElement pe, const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    const auto *field = dynamic_cast<const TextField *>(w);
    if (pe != PE_PanelLineEdit || !field) {
        QProxyStyle::drawPrimitive(pe, opt, p, w);
        return;
    }
    p->fillRect(opt->rect, opt->palette.brush(QPalette::Base));
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(opt);
    // A field without a frame gets lineWidth 0, so only the background is drawn.
    if (!frame || frame->lineWidth <= 0)
        return;
    if (field->threeD()) {
        qDrawWinPanel(p, opt->rect, opt->palette, true, nullptr);
    } else {
        p->setPen(QPen(Qt::black, 1));
        p->setBrush(Qt::NoBrush);
        // Shrinking by one keeps the right and bottom lines inside the rectangle.
        p->drawRect(opt->rect.adjusted(0, 0, -1, -1));
    }
}

int FieldStyle::pixelMetric(PixelMetric m, const QStyleOption *opt, const QWidget *w) const
{
    // The width sets the text margins: 2 for the sunken edge, 1 for the flat line.
    if (m == PM_DefaultFrameWidth)
        if (const auto *field = dynamic_cast<const TextField *>(w))
            return field->threeD() ? 2 : 1;
    return QProxyStyle::pixelMetric(m, opt, w);
}

int FieldStyle::styleHint(StyleHint h, const QStyleOption *opt, const QWidget *w, QStyleHintReturn *ret) const
{
    // A null character falls back to the base style's password character.
    if (h == SH_LineEdit_PasswordCharacter)
        if (const auto *field = dynamic_cast<const TextField *>(w); field && !field->passwordCharacter().isNull())
            return field->passwordCharacter().unicode();
    return QProxyStyle::styleHint(h, opt, w, ret);
}

} // namespace Veltrix
