#pragma once

#include <QString>

namespace Db::Procedures {

// Deletes the subsidy (table Subsido) with that number; a number without a row deletes nothing
// and succeeds. Runs inside the caller's transaction, if any. False with the reason in error.
bool UP_Delete_Subsido(int id, QString *error = nullptr);

} // namespace Db::Procedures
