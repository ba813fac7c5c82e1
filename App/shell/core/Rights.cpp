/*
 * Decides from an Access rule whether an item is shown to an operator and whether that operator
 * may use it.
 */
#include "Rights.h"

bool Access::visibleTo(const OperatorRights &op) const
{
    switch (rule) {
    case Rule::Everyone:
        return true;
    case Rule::WithRight:
        return op.has(right);
    case Rule::Administrators:
        return op.userId == 1 || op.isAdmin;
    case Rule::UserOne:
        return op.userId == 1;
    case Rule::Hidden:
    case Rule::Never:
        return false;
    }
    return false;
}

bool Access::allows(const OperatorRights &op) const
{
    // Hidden refuses the showing but still allows the use; Never refuses both.
    return rule == Rule::Hidden || visibleTo(op);
}
