// A window in a .hh file that opens the connection for itself: the check must name the line.
#include "Db.h"

inline bool connected()
{
    return Db::connection().isOpen();
}
