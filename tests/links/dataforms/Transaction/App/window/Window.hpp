// A window that holds a transaction for itself in one of the forms: the check must name the line.
#include "Db.h"

inline bool inOne()
{
    Db::Transaction tx;
    return tx.commit();
}
