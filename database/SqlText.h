#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace Db {

// An SQL text together with the values bound to its "?" placeholders. Everything the
// system builds piece by piece travels as one of these, so a value never becomes SQL text.
struct SqlText {
    QString text;
    QVariantList params;

    SqlText() = default;
    SqlText(const char *t) : text(QString::fromUtf8(t)) {}
    SqlText(const QString &t) : text(t) {}
    SqlText(const QString &t, QVariantList p) : text(t), params(std::move(p)) {}

    bool isEmpty() const { return text.trimmed().isEmpty(); }

    SqlText &operator+=(const SqlText &o)
    {
        text += o.text;
        params += o.params;
        return *this;
    }
    SqlText &operator+=(const QString &t)
    {
        text += t;
        return *this;
    }
    SqlText &operator+=(const char *t)
    {
        text += QString::fromUtf8(t);
        return *this;
    }
    // Appends "?" and binds v to it.
    SqlText &bind(const QVariant &v)
    {
        text += QLatin1Char('?');
        params << v;
        return *this;
    }
    bool operator==(const SqlText &o) const { return text == o.text && params == o.params; }
};

inline SqlText operator+(SqlText a, const SqlText &b)
{
    return a += b;
}
inline SqlText operator+(SqlText a, const QString &b)
{
    return a += b;
}
inline SqlText operator+(SqlText a, const char *b)
{
    return a += b;
}
inline SqlText operator+(const QString &a, const SqlText &b)
{
    return SqlText(a) += b;
}
inline SqlText operator+(const char *a, const SqlText &b)
{
    return SqlText(a) += b;
}

// "(1,2,3)" from a list of numbers; "(NULL)" for an empty list so that "IN (NULL)" matches nothing.
QString intList(const QList<int> &ids);

} // namespace Db
