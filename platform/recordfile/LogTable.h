#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// One attendance record as a terminal delivers it: the employee number, the terminal's machine
// number, and the day and time of day as the terminal's texts ("5/3/2011", "8:5": day first,
// no leading zeros).
struct LogRow {
    LogRow() = default;
    LogRow(qint32 employeeId, qint32 maquinaId, QString date, QString time, QString reason = QString())
        : EmployeeID(employeeId), MaquinaID(maquinaId), Date(std::move(date)), Time(std::move(time)), Reason(std::move(reason))
    {
    }

    qint32 EmployeeID = 0;
    qint32 MaquinaID = 0;
    QString Date; // at most LogTable::DateWidth characters
    QString Time; // at most LogTable::TimeWidth characters
    // Why the row was kept aside instead of stored (an unreadable date or time, an unknown
    // employee); empty for a row read from a terminal. At most LogTable::ReasonWidth characters.
    QString Reason;

    bool operator==(const LogRow &) const = default;
};

// The rows of one terminal read, in the order the terminal delivered them; what a record file
// holds. Texts longer than their column are refused, so a table always fits its file.
class LogTable {
public:
    static constexpr int DateWidth = 10;
    static constexpr int TimeWidth = 8;
    static constexpr int ReasonWidth = 200;

    // Whether the row's texts fit their columns.
    static bool fits(const LogRow &row);
    // The row built from a record's parts: Date "day/month/year", Time "hour:minute", each number
    // without leading zeros (5 March 2011 at 08:05: "5/3/2011", "8:5").
    static LogRow record(qint32 employeeId, qint32 machineId, int year, int month, int day, int hour, int minute);

    // Appends the row; false (and nothing added) when its texts do not fit.
    bool append(const LogRow &row);
    void clear() { m_rows.clear(); }
    void reserve(qsizetype n) { m_rows.reserve(n); }

    qsizetype size() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const LogRow &at(qsizetype i) const { return m_rows.at(i); }
    const QList<LogRow> &rows() const { return m_rows; }
    QList<LogRow>::const_iterator begin() const { return m_rows.cbegin(); }
    QList<LogRow>::const_iterator end() const { return m_rows.cend(); }

    bool operator==(const LogTable &) const = default;

private:
    QList<LogRow> m_rows;
};
