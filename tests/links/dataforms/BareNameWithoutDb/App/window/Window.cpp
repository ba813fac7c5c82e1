// A window that never names Db: the statement its core hands over finds Db::scalar by itself.
#include "Logic.h"

int count()
{
    const auto total = scalar(Logic::countQuery());
    return total.toInt();
}
