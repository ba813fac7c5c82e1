// The data layer: the check must pass it.
#include <QSqlQuery>

int store() { return 1; }
