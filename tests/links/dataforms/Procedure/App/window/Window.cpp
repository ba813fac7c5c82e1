// A window that writes for itself in one of the forms: the check must name the line.
#include "Subsidies.h"

bool removeSubsidy(int id, QString *error)
{
    return Db::Procedures::UP_Delete_Subsido(id, error);
}
