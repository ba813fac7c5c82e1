// A window that names only the data layer's plain values, and mentions its calls only in comments
// and texts: the check must pass it. Db::query(...) stays in the core.
#include "Db.h"
#include "Money.h"
#include <QDate>

/* A block comment may say Db::Procedures::UP_Delete_Subsido
   over two lines. */
QString shown(const Db::Recordset &rs, const Db::SqlText &clause, Db::Numbers numbers, const Db::Result &r)
{
    const QDate day = Db::toDate(rs.value(0, "Date"));
    const QDateTime at = ::Db :: toDateTime(rs.value(0, "At"));
    const Money paid = Money::fromDb(rs.value(0, "Paid"));
    const char *raw = R"(Db::query("x"); namespace D = Db;)";
    return QStringLiteral("Db::query(%1) using namespace Db;").arg(clause.text) + QChar('"') + raw + day.toString() +
           at.toString() + paid.toPlain() + QString::number(int(numbers)) + r.error;
}

// The data layer's names that are no call of it: a dialog's exec(), members, a core's operation,
// declarations.
class Dialog {
public:
    int exec();
    int shownModal();
    bool insert(int row);
    QVariant scalar(const QString &name) const;
};
// A dialog's own exec() without arguments, with or without a blank between its parentheses.
int Dialog::shownModal()
{
    return exec() + exec( );
}
bool Dialog::insert(int row)
{
    return row > 0;
}
int shownAgain(Dialog &d, QList<int> &rows, Dialog *p)
{
    rows.insert(0, 1);
    p->insert(2);
    return d.exec() + int(Logic::query(3)) + int(Logic :: scalar(4)) + d.scalar("x").toInt();
}
