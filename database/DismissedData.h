#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace Db::Procedures {

// Refills Tmp_Demitidos_Data, a temporary table of this thread's connection, with the dismissals
// (VwDespedidos) of the given branches dated from `from` to `to`, both included, by branch and
// then by date; each row carries the period as FromDate and ToDate. Runs inside the caller's
// transaction (or one of its own). False with the reason in error.
bool UP_Fill_Dismissed_Data(const QList<int> &branches, const QDate &from, const QDate &to, QString *error = nullptr);

} // namespace Db::Procedures
