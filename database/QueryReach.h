#pragma once

#include <QString>
#include <QStringList>

struct pg_conn;

namespace Db {

// PostgreSQL: whether a report's statement reaches only what reading needs, decided from the
// catalog before anything of the statement is planned or run (a plan would already run what the
// planner folds: an IMMUTABLE function of constants).
//
// Every name the statement's text holds (as a word or a quoted name, in a literal too, so that the
// check errs on the side of refusing) is looked up as a function, an aggregate, a relation and a
// type, and every operator outside pg_catalog is looked up in the text as it is written. A
// statement passes only when each function, aggregate and operator it can reach is
//  - one of the server's own (pg_catalog) that only reads: IMMUTABLE or STABLE and not among the
//    Dialect's reportRefusedFunctions, or one of its reportAllowedVolatileFunctions; or
//  - one of this system's own functions (projectFunctionNames), SQL or PL/pgSQL, not SECURITY
//    DEFINER and without dynamic SQL, whose body passes the same check.
// The views it reads are followed through their text as the server gives it back and the
// catalog's record of what each view's query uses; a foreign table, a table under row security and
// a type outside pg_catalog are refused too. With
// false, error says what was refused and why.
bool checkReportReach(pg_conn *c, const QString &sql, QString *error);

// The names of the functions this system's migrations create, in lower case.
QStringList projectFunctionNames();

} // namespace Db
