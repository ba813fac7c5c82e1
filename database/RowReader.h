#pragma once

#include "SqlText.h"

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <memory>

class Money;
class QSqlDatabase;

namespace Db {

// The engine's side of a RowReader: one statement run on the connection's own session, its rows
// read forward once. Made by Dialect::openRows, which holds both engines' forms.
class RowCursor {
public:
    virtual ~RowCursor() = default;
    // Moves to the next row: 1 on a row, 0 past the last, -1 on failure (error() says why).
    virtual int step() = 0;
    virtual QString error() const = 0;
    virtual bool isNull(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
    virtual double real(int column) const = 0;
    // ok (when given) tells whether the value is an amount of whole cents (Money::fromDb).
    virtual Money money(int column, bool *ok) const = 0;
    // The value as the Qt driver gives it (PostgreSQL's numbers as their exact text), for what is
    // rare: the text of a value a message names.
    virtual QVariant value(int column) const = 0;
    // The value's text in UTF-8, valid until the next step; empty for NULL.
    virtual QByteArrayView bytes(int column) const = 0;
};

// Reads the rows of a query forward once and hands each value over as the type the caller asks
// for, without a QVariant per value: for the reads that feed bulk work (a month of punches, the
// inputs of a salary run). The values are those the QtSql path gives: money exact, dates and
// times as the wall-clock values they read, NULL as a null value (0 as a number, a null text, an
// invalid date). Runs inside the caller's transaction on the calling thread's connection; run no
// other statement on the connection while rows remain to be read (one that runs all the same
// makes the reader fail, never end early as if it had given every row). The query's values must
// match its placeholders one for one.
class RowReader {
public:
    RowReader();
    ~RowReader();
    RowReader(const RowReader &) = delete;
    RowReader &operator=(const RowReader &) = delete;

    // Runs the query; false with error set when it fails.
    bool exec(const SqlText &sql, QString *error = nullptr);
    // The next row; false past the last row and on a failure (then failed() is true).
    bool next();
    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }

    bool isNull(int column) const { return m_cursor->isNull(column); }
    qint64 integer(int column) const { return m_cursor->integer(column); }
    int toInt(int column) const { return int(m_cursor->integer(column)); }
    double real(int column) const { return m_cursor->real(column); }
    Money money(int column, bool *ok = nullptr) const;
    QVariant value(int column) const { return m_cursor->value(column); }
    QString text(int column) const;
    QByteArrayView bytes(int column) const { return m_cursor->bytes(column); }
    // A stored date ("yyyy-MM-dd", or the date of a date and time); invalid for NULL.
    QDate date(int column) const;
    // A stored date and time as the wall-clock value it reads (WallClock.h); invalid for NULL.
    QDateTime dateTime(int column) const;
    // The same split into its date and time of day without making a QDateTime; false when the
    // value is NULL or does not read as a date and time.
    bool wallClock(int column, QDate &date, QTime &time) const;

private:
    std::unique_ptr<RowCursor> m_cursor;
    QString m_error;
};

} // namespace Db
