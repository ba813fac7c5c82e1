/*
 * Support for the command tests. ScriptedPickers installs itself as the active Pickers for its
 * lifetime, returns the answers a test has put in its public fields, and appends each request to
 * `asked`. Seed inserts test rows through bound statements and fails the test when the database
 * refuses one. logIn makes a user the current login.
 */
#pragma once

#include "BasSecurity.h"
#include "Db.h"
#include "Money.h"
#include "Pickers.h"
#include "TestDatabase.h"
#include "TestLogin.h"

#include <QStringList>
#include <gtest/gtest.h>

// Answers the commands' pickers from a script and records what was asked.
class ScriptedPickers : public Pickers {
public:
    // Construction installs this object and destruction clears the slot unconditionally, so only
    // one instance should be alive at a time.
    ScriptedPickers() { setPickers(this); }
    ~ScriptedPickers() override { setPickers(nullptr); }

    QList<int> branchAnswer;
    QList<int> categoryAnswer;
    int month = 0;
    int year = 0;
    QDate from;
    QDate to;
    bool cancelDates = false;

    QStringList asked; // "branches", "new branches", "categories", "month", "dates" in order
    int branchPickersMade = 0;

    QList<int> branches(bool newPicker) override
    {
        asked << (newPicker ? QStringLiteral("new branches") : QStringLiteral("branches"));
        return branchAnswer;
    }
    QList<int> categories() override
    {
        asked << QStringLiteral("categories");
        return categoryAnswer;
    }
    bool monthYear(int &m, int &y) override
    {
        asked << QStringLiteral("month");
        m = month;
        y = year;
        // A zero month or year counts as a cancel, though both are still written out: month 6 with
        // year 0 gives m=6, y=0 and false.
        return m != 0 && y != 0;
    }
    bool dates(QDate &f, QDate &t) override
    {
        asked << QStringLiteral("dates");
        // A cancel hands back two null dates along with false.
        f = cancelDates ? QDate() : from;
        t = cancelDates ? QDate() : to;
        return !cancelDates;
    }
};

// Rows for the commands' tests, written through bound statements.
namespace Seed {

inline void exec(const QString &sql, const QVariantList &params = {})
{
    // The text passes through the active dialect's expandDdl before binding. ASSERT_TRUE here
    // aborts only this helper, not the calling test.
    const Db::Result r = Db::exec(Db::SqlText(Db::dialect().expandDdl(sql), params));
    ASSERT_TRUE(r.ok) << qPrintable(sql) << ": " << qPrintable(r.error);
}

inline int insert(const QString &sql, const QVariantList &params)
{
    const Db::Result r = Db::insert(Db::SqlText(Db::dialect().expandDdl(sql), params));
    // EXPECT is used because this function returns a value. On failure, the result is whatever
    // newId converts to.
    EXPECT_TRUE(r.ok) << qPrintable(sql) << ": " << qPrintable(r.error);
    return r.newId.toInt();
}

inline int ponto(const QString &name)
{
    return insert(QStringLiteral("INSERT INTO Ponto (Name) VALUES (?)"), {name});
}

inline int category(const QString &name, Money baseSalary)
{
    return insert(QStringLiteral("INSERT INTO Category (Name, BaseSalary) VALUES (?, ?)"), {name, baseSalary});
}

inline void user(int id)
{
    ASSERT_TRUE(TestLogin::store({.id = id, .name = QStringLiteral("operator%1").arg(id)}));
}

inline void grantBranch(int userId, int pontoId)
{
    ASSERT_TRUE(TestLogin::store({.id = userId, .branches = {pontoId}}));
}

struct Employee {
    int id = 0;
    QString name;
    int ponto = 0;
    int category = 0;
    int active = 1;
    int despedido = 0;
    // Default start date for seeded employees. BirthDate is fixed separately in employee().
    QDate start = QDate(2015, 3, 2);
};

inline QVariant orNull(int id)
{
    // A zero id becomes a typed null int, so ponto=0 stores NULL in PontoID instead of 0.
    return id ? QVariant(id) : QVariant(QMetaType(QMetaType::Int));
}

inline void employee(const Employee &e)
{
    exec(QStringLiteral("INSERT INTO Employee (ID, Name, PontoID, CategoryID, Active, Despedido, StartDate, BirthDate) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
         {e.id, e.name, orNull(e.ponto), orNull(e.category), e.active, e.despedido, e.start, QDate(1985, 7, 14)});
}

} // namespace Seed

inline void logIn(int userId, const QList<int> &rights)
{
    // Only user 1 logs in as admin. Other users get just the listed rights.
    TestLogin::logIn({.id = userId, .name = QStringLiteral("operator%1").arg(userId), .admin = userId == 1, .rights = rights});
}
