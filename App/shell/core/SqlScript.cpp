/*
 * Splits a script into statements with a small per-character state machine and runs them one at a
 * time on the shared connection. split keeps quotes and comments inside the statement text and
 * cuts only at a ";" met in plain text. run takes split's output, checks the operator before
 * anything else, and leaves the caller the last query that returned rows.
 */
#include "SqlScript.h"
#include "BasSecurity.h"
#include "Db.h"
#include "FailureLog.h"

#include <QSqlError>

namespace SqlScript {

QStringList split(const QString &script)
{
    enum class State { Plain, Single, Double, Line, Block };
    State state = State::Plain;
    QStringList out;
    QString current;
    // Trims the gathered text and keeps it only when something is left, so "a; ;b" gives "a" and
    // "b"; it always empties current for the next statement.
    const auto finish = [&] {
        const QString s = current.trimmed();
        if (!s.isEmpty())
            out << s;
        current.clear();
    };
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script.at(i);
        const QChar next = i + 1 < script.size() ? script.at(i + 1) : QChar();
        switch (state) {
        case State::Plain:
            if (c == QLatin1Char(';')) {
                finish();
                continue;
            }
            if (c == QLatin1Char('\''))
                state = State::Single;
            else if (c == QLatin1Char('"'))
                state = State::Double;
            else if (c == QLatin1Char('-') && next == QLatin1Char('-'))
                state = State::Line;
            else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                state = State::Block;
                current += c;
                current += next;
                ++i;
                continue;
            }
            break;
        case State::Single: // '' inside a text closes and opens again: the same state follows
            if (c == QLatin1Char('\''))
                state = State::Plain;
            break;
        case State::Double:
            if (c == QLatin1Char('"'))
                state = State::Plain;
            break;
        case State::Line:
            if (c == QLatin1Char('\n'))
                state = State::Plain;
            break;
        case State::Block:
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                state = State::Plain;
                current += c;
                current += next;
                ++i;
                continue;
            }
            break;
        }
        current += c;
    }
    // Text after the last ";" is still a statement: "select 1" with no ";" gives one entry.
    finish();
    return out;
}

bool run(const QStringList &statements, std::optional<QSqlQuery> &shown, QString *error)
{
    // Cleared first so that a refused or failing call never leaves an earlier query in shown.
    shown.reset();
    if (BasSecurity::CurrentUserID != 1) {
        Log::failure(QStringLiteral("direct data access"),
                     QStringLiteral("operator %1 is not user 1").arg(QString::number(BasSecurity::CurrentUserID)));
        *error = BasSecurity::PermissionDeniedText();
        return false;
    }
    QSqlDatabase db = Db::connection(error);
    if (!db.isOpen())
        return false;
    // Each statement gets a query of its own, and a later select replaces an earlier one: for
    // "select 1; update t ...; select 2", shown holds the query of "select 2".
    for (const QString &statement : statements) {
        QSqlQuery q(db);
        if (!q.exec(statement)) {
            *error = q.lastError().text();
            Log::failure(QStringLiteral("direct data access"), *error);
            shown.reset();
            return false;
        }
        if (q.isSelect())
            shown.emplace(std::move(q));
    }
    return true;
}

} // namespace SqlScript
