#pragma once

#include "Recordset.h"
#include "SqlText.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// What the attendance viewer decides without a window: which employees a choice of branches,
// department and category lists, which records an interval shows and how a record reads in the
// list, and which records a search marks.
namespace AttendanceViewerLogic {

// The lookup tables whose rows narrow the employee list.
enum class Lookup { Department, Category };
// Every row of the lookup table: ID, Name, by number.
Db::SqlText lookupQuery(Lookup table);

// The employee list's choice. A department or category without a value is the "all" entry.
struct EmployeeChoice {
    QList<int> pontoIds; // the ticked branches, in list order
    std::optional<int> departmentId;
    std::optional<int> categoryId;
};

// The read of the employee list: the active, not dismissed employees of the ticked branches
// (limited to the operator's own branches), of the department and category when one is chosen.
// Columns ID, Name, Category, Ponto, GroupID. No value when no branch is ticked (nothing to read).
std::optional<Db::SqlText> employeeQuery(const EmployeeChoice &choice, int userId);

// An employee chosen in the list: the number and the work-time group (0 for none).
struct SelectedEmployee {
    int id = 0;
    int groupId = 0;
    bool operator==(const SelectedEmployee &) const = default;
};
QList<int> employeeIds(const QList<SelectedEmployee> &employees);

// The group column's text: the number, "0" for NULL.
QString groupText(const QVariant &groupId);

// The records of the employees from the first day's midnight up to, not including, the midnight
// after the last day, by employee name and time.
Db::SqlText recordQuery(const QList<int> &employeeIds, const QDate &first, const QDate &last);

// One line of the record list.
struct RecordRow {
    int id = 0;         // Attendance.ID
    int employeeId = 0; // the row's text, "Pass"
    QString name;
    QString ponto;
    QString category;
    QString maquina;
    QString time;
    bool marked = false; // shown in bold blue (rows read from the database)
};

// "Manuel / " and the operator's name for a record without terminal, else the terminal's text.
QString machineText(const QVariant &maquinaId, const QString &userName, const QString &note);
QString machineText(bool withoutTerminal, const QString &userName, const QString &note);
// The date and time the editor wrote, as the list shows a row it adds or corrects.
QString editedTimeText(const QDate &date, const QTime &time);
// The rows of recordQuery read forward through the engine's own interface, without a QVariant per
// value (a month of a thousand employees' punches); false with error set when the read fails.
bool readRecords(const QList<int> &employeeIds, const QDate &first, const QDate &last, QList<RecordRow> &rows, QString *error);

// The rows a search marks: for a number, the rows whose employee number contains its digits;
// for other text, the rows whose name contains it without regard to case. Blanks mark nothing.
QList<int> findRows(const QList<RecordRow> &rows, const QString &text);
// What the search box shows after n hits for text.
QString foundText(int hits, const QString &text);

// The one statement that deletes the records.
Db::SqlText deleteQuery(const QList<int> &recordIds);
// Deletes the records in one transaction. Needs Right::DeleteAttendanceRecords: without it nothing
// is deleted and error takes the permission text. False with the reason in error.
bool deleteRecords(const QList<int> &recordIds, QString *error);

} // namespace AttendanceViewerLogic
