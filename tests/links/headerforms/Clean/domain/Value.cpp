// A value type whose comment names <QPainter> without including it: the check must pass it.
#include <QtGlobal>

int value() { return 1; }
