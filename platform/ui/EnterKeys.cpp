/*
 * Clears default and auto-default on every push button under the window, so Enter presses none.
 */
#include "EnterKeys.h"

#include <QPushButton>

namespace EnterKeys {

void pressNoButton(QWidget *window)
{
    if (!window)
        return;
    for (QPushButton *b : window->findChildren<QPushButton *>()) {
        b->setDefault(false);
        b->setAutoDefault(false);
    }
}

} // namespace EnterKeys
