// Code without windows that includes a window header in one of its forms: the check must name it.
#include <QtGui>

int value() { return 1; }
