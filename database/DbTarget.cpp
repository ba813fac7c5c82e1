#include "DbTarget.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace Db {

namespace {

// Splits a libpq "key=value key='quoted value'" string.
QList<QPair<QString, QString>> splitKeywords(const QString &text)
{
    // Spaces are allowed around "=", and a value is either quoted with backslash escapes or runs
    // to the next space. "port = 5433 password='a b\'c'" gives port 5433 and password a b'c. A key
    // with no "=" ends the parse, so "dbname=x flag" yields only dbname.
    QList<QPair<QString, QString>> out;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        while (i < n && text[i].isSpace())
            ++i;
        int k = i;
        while (i < n && text[i] != QLatin1Char('=') && !text[i].isSpace())
            ++i;
        const QString key = text.mid(k, i - k);
        while (i < n && text[i].isSpace())
            ++i;
        if (i >= n || text[i] != QLatin1Char('='))
            break;
        ++i;
        while (i < n && text[i].isSpace())
            ++i;
        QString value;
        if (i < n && text[i] == QLatin1Char('\'')) {
            ++i;
            while (i < n && text[i] != QLatin1Char('\'')) {
                if (text[i] == QLatin1Char('\\') && i + 1 < n)
                    ++i;
                value += text[i++];
            }
            // Skips the closing quote; an unclosed quote takes the rest of the text as the value.
            ++i;
        } else {
            while (i < n && !text[i].isSpace())
                value += text[i++];
        }
        // A pair written as "=v" has an empty key and is dropped.
        if (!key.isEmpty())
            out.append({key, value});
    }
    return out;
}

void addOption(DbTarget &t, const QString &key, const QString &value)
{
    if (!t.options.isEmpty())
        t.options += QLatin1Char(';');
    t.options += key + QLatin1Char('=') + value;
}

} // namespace

// error is set only on failure, and a target is returned either way, so callers must check error.
// For a URI, host defaults to localhost and port to 5432, dbname is the path without its leading
// slash, and query items override these.
DbTarget DbTarget::parse(const QString &text, const QString &defaultUser, QString *error)
{
    DbTarget t;
    const QString s = text.trimmed();
    if (s.startsWith(QLatin1String("postgres://")) || s.startsWith(QLatin1String("postgresql://"))) {
        const QUrl url(s, QUrl::StrictMode);
        t.engine = Engine::PostgreSQL;
        // QUrl takes "host:" as a host without a port; libpq would refuse it.
        static const QRegularExpression emptyPort(QStringLiteral("^[a-z]+://[^/?#]*:(?:[/?#]|$)"));
        const bool portMissing = emptyPort.match(s).hasMatch() && !s.contains(QLatin1Char('['));
        if (!url.isValid() || portMissing) {
            if (error)
                *error = QStringLiteral("the postgresql:// URI is malformed: %1")
                             .arg(url.isValid() ? QStringLiteral("no port after \":\"") : url.errorString());
            return t;
        }
        t.host = url.host().isEmpty() ? QStringLiteral("localhost") : url.host();
        t.port = url.port(5432);
        t.dbname = url.path().mid(1);
        t.user = url.userName();
        t.password = url.password();
        const QUrlQuery q(url);
        for (const auto &[k, v] : q.queryItems(QUrl::FullyDecoded)) {
            if (k == QLatin1String("dbname"))
                t.dbname = v;
            else if (k == QLatin1String("user"))
                t.user = v;
            else if (k == QLatin1String("password"))
                t.password = v;
            else if (k == QLatin1String("host"))
                t.host = v;
            else if (k == QLatin1String("port"))
                t.port = v.toInt();
            else
                addOption(t, k, v);
        }
        if (t.user.isEmpty())
            t.user = defaultUser;
        // A URI without a database still returns the parsed target, but with the error set.
        if (t.dbname.isEmpty() && error)
            *error = QStringLiteral("the postgresql:// URI is malformed: it names no database");
        return t;
    }
    static const QRegularExpression kw(QStringLiteral("^\\s*[A-Za-z_]+\\s*="));
    if (kw.match(s).hasMatch()) {
        t.engine = Engine::PostgreSQL;
        // In keyword form the port keeps DbTarget's default unless given, and hostaddr fills host
        // just as host does.
        t.host = QStringLiteral("localhost");
        for (const auto &[k, v] : splitKeywords(s)) {
            if (k == QLatin1String("host") || k == QLatin1String("hostaddr"))
                t.host = v;
            else if (k == QLatin1String("port"))
                t.port = v.toInt();
            else if (k == QLatin1String("dbname"))
                t.dbname = v;
            else if (k == QLatin1String("user"))
                t.user = v;
            else if (k == QLatin1String("password"))
                t.password = v;
            else
                addOption(t, k, v);
        }
        if (t.user.isEmpty())
            t.user = defaultUser;
        return t;
    }
    // Everything else is a path, so empty text gives an SQLite target with an empty path.
    t.engine = Engine::SQLite;
    t.path = s;
    return t;
}

DbTarget DbTarget::fromServerCatalog(const QString &server, const QString &catalog, const TargetDefaults &defaults)
{
    DbTarget t;
    // For an "sqlite" server, compared without regard to case, a relative catalog is resolved
    // against defaults.dataDir.
    if (server.trimmed().compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0) {
        t.engine = Engine::SQLite;
        const QString c = catalog.trimmed();
        t.path = QDir::isAbsolutePath(c) ? c : QDir(defaults.dataDir).filePath(c);
        return t;
    }
    t.engine = Engine::PostgreSQL;
    QString host = server.trimmed();
    const int colon = host.lastIndexOf(QLatin1Char(':'));
    // Splits at the last colon only when the part after it is a number: "db:5433" gives host db
    // and port 5433. "db" keeps the default port, and ":5433" stays whole as the host because
    // colon must be above zero.
    if (colon > 0) {
        bool ok = false;
        const int port = host.mid(colon + 1).toInt(&ok);
        if (ok) {
            t.port = port;
            host = host.left(colon);
        }
    }
    t.host = host;
    t.dbname = catalog.trimmed();
    t.user = defaults.user;
    t.password = defaults.password;
    return t;
}

QString DbTarget::describe() const
{
    if (engine == Engine::SQLite)
        return QStringLiteral("sqlite:") + path;
    return QStringLiteral("postgresql://%1@%2:%3/%4").arg(user, host).arg(port).arg(dbname);
}

} // namespace Db
