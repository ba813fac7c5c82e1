#include "TextGuard.h"
#include "Prompter.h"
#include "TypedText.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QValidator>

namespace {

std::function<QString()> g_message;
bool g_messagePending = false;

// Tells the operator once, after the change that was refused has been undone, so that no message
// box opens inside the box's own handling of the change.
void tellLater()
{
    if (g_messagePending || !qApp)
        return;
    g_messagePending = true;
    QMetaObject::invokeMethod(
        qApp,
        [] {
            g_messagePending = false;
            MsgBox(g_message ? g_message() : QStringLiteral("The text holds a control character; nothing was changed."),
                   MsgIcon::Information);
        },
        Qt::QueuedConnection);
}

// Put before a line box's own validator (if any): a text with a refused character is Invalid, so
// the box undoes the change that brought it in; any other text is the own validator's to judge.
// A text the window set itself is not undone (the box then still holds it): only an undone change,
// the operator's, is told.
class GuardValidator : public QValidator {
public:
    GuardValidator(const QValidator *own, QLineEdit *box) : QValidator(box), m_own(own), m_box(box) {}

    State validate(QString &input, int &pos) const override
    {
        if (TypedText::refused(input, false)) {
            QMetaObject::invokeMethod(
                m_box.data(),
                [box = m_box] {
                    if (box && !TypedText::refused(box->text(), false))
                        tellLater();
                },
                Qt::QueuedConnection);
            return Invalid;
        }
        return m_own ? m_own->validate(input, pos) : Acceptable;
    }
    void fixup(QString &input) const override
    {
        if (m_own)
            m_own->fixup(input);
    }

private:
    QPointer<const QValidator> m_own;
    QPointer<QLineEdit> m_box;
};

void guardLine(QLineEdit *box)
{
    // A spin box's or date box's line is checked by its own box.
    if (qobject_cast<QAbstractSpinBox *>(box->parentWidget()))
        return;
    const QValidator *own = box->validator();
    if (dynamic_cast<const GuardValidator *>(own))
        return;
    box->setValidator(new GuardValidator(own, box));
}

template <class Box> void guardLines(Box *box)
{
    if (box->property("hrTextGuard").toBool())
        return;
    box->setProperty("hrTextGuard", true);
    QObject::connect(box, &Box::textChanged, box, [box] {
        const QString text = box->toPlainText();
        if (!TypedText::refused(text, true))
            return;
        // Changing the document inside its own change signal is not allowed: done right after.
        QMetaObject::invokeMethod(
            box,
            [box] {
                const QString now = box->toPlainText();
                if (!TypedText::refused(now, true))
                    return;
                QTextCursor cursor = box->textCursor();
                const int at = int(TypedText::withoutRefused(now.left(cursor.position()), true).size());
                box->setPlainText(TypedText::withoutRefused(now, true));
                cursor = box->textCursor();
                cursor.setPosition(at);
                box->setTextCursor(cursor);
            },
            Qt::QueuedConnection);
        tellLater();
    });
}

void guard(QObject *o)
{
    if (auto *line = qobject_cast<QLineEdit *>(o))
        guardLine(line);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(o))
        guardLines(plain);
    else if (auto *rich = qobject_cast<QTextEdit *>(o))
        guardLines(rich);
    else if (o->isWidgetType() && o->parent() &&
             (qobject_cast<QPlainTextEdit *>(o->parent()) || qobject_cast<QTextEdit *>(o->parent())))
        guard(o->parent()); // the viewport of a box of several lines (a drop, a click)
}

class TextGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A box is guarded when it is first polished (shown), or when text could first reach it
        // otherwise (a window not shown yet that is given keys, a paste, a drop, an input method).
        switch (event->type()) {
        case QEvent::Polish:
        case QEvent::FocusIn:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::DragEnter:
        case QEvent::Drop:
        case QEvent::MouseButtonPress:
        case QEvent::ContextMenu:
            guard(watched);
            break;
        default:
            break;
        }
        return false;
    }
};

QPointer<TextGuard> g_guard;

} // namespace

void installTextGuard(std::function<QString()> message)
{
    if (g_guard || !qApp)
        return;
    g_message = std::move(message);
    g_guard = new TextGuard(qApp);
    qApp->installEventFilter(g_guard);
    for (QWidget *w : QApplication::allWidgets())
        guard(w);
}

bool textGuardInstalled()
{
    return !g_guard.isNull();
}
