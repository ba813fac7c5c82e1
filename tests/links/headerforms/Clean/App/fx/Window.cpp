// A window may include the window headers: the check must pass it.
#include <QMessageBox>
#include <QtWidgets/QWidget>

int window() { return 1; }
