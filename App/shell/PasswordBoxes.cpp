/*
 * Password box helpers: dropping quotes while keeping the caret in place, and a star echo.
 */
#include "PasswordBoxes.h"

#include <QLineEdit>

bool DropQuotes(QLineEdit *box, const QString &text)
{
    if (!text.contains(QLatin1Char('\'')))
        return false;
    int cursor = box->cursorPosition();
    // Quotes left of the caret shift it back: "a'b'c" with the caret at 3 becomes "abc" with the
    // caret at 2.
    cursor -= text.left(cursor).count(QLatin1Char('\''));
    QString clean = text;
    clean.remove(QLatin1Char('\''));
    box->setText(clean);
    box->setCursorPosition(cursor);
    return true;
}

void MaskWithStars(QLineEdit *box)
{
    box->setEchoMode(QLineEdit::Password);
    box->ensurePolished();
    box->setStyleSheet(QString());
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}
