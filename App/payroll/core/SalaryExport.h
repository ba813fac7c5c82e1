#pragma once

#include "RowsetXml.h"
#include "SqlText.h"

#include <QList>
#include <QString>
#include <QVariant>

// Corlanth's salary export from the salary printing window: the month's salary rows of some
// branches saved as an XML rowset or, through a template, as an Excel workbook.
namespace SalaryExport {

inline constexpr char ExcelTemplate[] = "Salary_To_Excel.fr3";

// The ticked branches as the export names them: "(3,5)" in list order; empty for none.
QString branchesText(const QList<int> &branches);

// Every column of VwSalary for the branches (numbers), month and year (bound), by branch and name.
Db::SqlText statement(const QList<int> &branches, int month, int year);

// The workbook's file name: the chosen one with ".xlsx" appended unless it already ends with
// ".xlsx" exactly (lower case): "maio" gives "maio.xlsx", "MAIO.XLSX" gives "MAIO.XLSX.xlsx".
QString excelFileName(const QString &chosen);

// The rows of a statement with the description of its columns, money exact and declared as a
// decimal of two places, whole numbers as 32-bit integers, so that a month gives the same file
// from SQLite as from PostgreSQL; the columns of VwSalary are named as the view spells them.
struct Rows {
    QList<RowsetXml::Column> columns;
    QList<QVariantList> rows;
};
bool read(const Db::SqlText &sql, Rows &out, QString *error);

} // namespace SalaryExport
