#include "PasswordBoxes.h"

#include <QLineEdit>

bool DropQuotes(QLineEdit *box, const QString &text)
{
    if (!text.contains(QLatin1Char('\'')))
        return false;
    int cursor = box->cursorPosition();
    cursor -= text.left(cursor).count(QLatin1Char('\''));
    QString clean = text;
    clean.remove(QLatin1Char('\''));
    box->setText(clean);
    box->setCursorPosition(cursor);
    return true;
}
