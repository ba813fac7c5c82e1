// The reader login of the reports (Admin.h, ensureReportReader).
#include "Admin.h"
#include "Db.h"

#include <libpq-fe.h>
#include <memory>

namespace Db::Admin {

namespace {

// Sets error only when the caller gave one, and returns false so that a failure can be returned in
// one statement.
bool failWith(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

// A new or existing role keeps a login that may only read the current database and schema. On
// failure error says why. notes collects what the current login could not do; in those cases the
// function still succeeds.
bool ensureReportReader(const QString &name, const QString &password, const ReaderLimits &limits, QStringList *notes,
                        QString *error)
{
    // Outside PostgreSQL, or with no name, nothing is done and the result is success, so callers
    // go on without a report login.
    if (target().engine != Engine::PostgreSQL || name.isEmpty())
        return true;
    QString err;
    const QSqlDatabase db = connection(&err);
    if (!db.isValid())
        return failWith(error, err);
    PGconn *c = postgresHandle(db);
    // Names travel quoted by the server itself.
    const QString role = scalar(SqlText(QStringLiteral("SELECT quote_ident(?)"), {name}), &err).toString();
    const QString me = scalar(QStringLiteral("SELECT current_user::text"), &err).toString();
    // The quoted database and schema names are pasted into the GRANT statements below.
    const QString database = scalar(QStringLiteral("SELECT quote_ident(current_database())"), &err).toString();
    const QString schema = scalar(QStringLiteral("SELECT quote_ident(current_schema())"), &err).toString();
    // A lookup that failed gives an empty text, so any empty name stops here, with the last
    // query's error when there is one.
    if (role.isEmpty() || me.isEmpty() || database.isEmpty() || schema.isEmpty() || !c)
        return failWith(error, err.isEmpty() ? QStringLiteral("The server does not say who and where this login is.") : err);
    // The raw name is compared with the raw current_user. If they matched, the ALTER ROLE settings
    // below would make the setup login's own later sessions read-only by default.
    if (name == me)
        return failWith(error, QStringLiteral("The report login %1 is the login that sets up the database; it must be a role of "
                                              "its own.")
                                   .arg(name));
    // One at a time: the role is the whole cluster's, and several databases may be set up at once.
    return inTransaction(error, [&] {
        // The lock is scoped to the transaction and its key hashes a fixed text that is the same
        // for every database. Two setups running at once therefore wait for each other here,
        // instead of both finding the role missing and both creating it.
        if (const Result lock = exec(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('hr report login'))")); !lock.ok)
            return failWith(error, lock.error);
        const bool superuser = scalar(QStringLiteral("SELECT current_setting('is_superuser') = 'on'")).toBool();
        // Making or changing roles needs a superuser or a role with rolcreaterole; without either,
        // only the grants are attempted.
        const bool mayMakeRoles =
            superuser || scalar(QStringLiteral("SELECT rolcreaterole FROM pg_roles WHERE rolname = current_user")).toBool();

        Recordset rs;
        // Column 0 is true when the role holds any privileged attribute. Column 1 is true when it
        // is a member of any other role, and so may reach that role's rights. No row means the
        // role does not exist yet.
        if (!query(SqlText(QStringLiteral("SELECT rolsuper OR rolcreatedb OR rolcreaterole OR rolreplication OR rolbypassrls, "
                                          "EXISTS (SELECT 1 FROM pg_auth_members m WHERE m.member = r.oid) "
                                          "FROM pg_roles r WHERE rolname = ?"),
                           {name}),
                   rs, &err))
            return failWith(error, err);
        const bool exists = rs.rowCount() > 0;
        // A role that may do more than read is refused and left untouched, before any setting or
        // grant is sent.
        if (exists && (rs.value(0, 0).toBool() || rs.value(0, 1).toBool()))
            return failWith(error, QStringLiteral("The report login %1 exists and may do more than read (a role attribute or the "
                                                  "membership of another role); it is left as it is and given no rights here.")
                                       .arg(name));
        // Without the right to manage roles, a missing role ends the work here, with success and a
        // note. An existing role keeps its settings but still gets the grants below.
        if (!mayMakeRoles) {
            if (notes)
                *notes << (exists ? QStringLiteral("the login %1 may not change roles: the settings of the report login %2 are "
                                                   "left as they are")
                                        .arg(me, name)
                                  : QStringLiteral("the login %1 may not make roles: reports run under the office's login until "
                                                   "an administrator makes the report login %2 (README)")
                                        .arg(me, name));
            if (!exists)
                return true;
        } else {
            // An existing role holds none of the other attributes (asked above), which only a superuser
            // may name in ALTER ROLE.
            QString statement = exists ? QStringLiteral("ALTER ROLE %1 LOGIN NOINHERIT").arg(role)
                                       : QStringLiteral("CREATE ROLE %1 LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOINHERIT "
                                                        "NOREPLICATION NOBYPASSRLS")
                                             .arg(role);
            // With an empty password, an existing role keeps its password and a new role is made
            // without one.
            if (!password.isEmpty()) {
                // The verifier is made here, so that the password never reaches the server's log.
                const std::unique_ptr<char, void (*)(void *)> verifier(
                    PQencryptPasswordConn(c, password.toUtf8().constData(), name.toUtf8().constData(), nullptr), PQfreemem);
                if (!verifier)
                    return failWith(error, QStringLiteral("The report login's password cannot be prepared: %1")
                                               .arg(QString::fromUtf8(PQerrorMessage(c)).trimmed()));
                // Single quotes in the verifier are doubled so that it stays one SQL string
                // literal.
                statement += QStringLiteral(" PASSWORD '%1'")
                                 .arg(QString::fromUtf8(verifier.get()).replace(QLatin1Char('\''), QLatin1String("''")));
            }
            // The role statement comes first because the SET statements need the role to exist. A
            // statementTimeoutS of 30 gives '30s' for both the statement timeout and the
            // idle-in-transaction timeout.
            QStringList settings{
                statement, QStringLiteral("ALTER ROLE %1 SET default_transaction_read_only = on").arg(role),
                QStringLiteral("ALTER ROLE %1 SET statement_timeout = '%2s'").arg(role).arg(limits.statementTimeoutS),
                QStringLiteral("ALTER ROLE %1 SET idle_in_transaction_session_timeout = '%2s'")
                    .arg(role)
                    .arg(limits.statementTimeoutS)};
            // PostgreSQL lets only a superuser set temp_file_limit on a role. A tempFileMB of 512
            // gives '512MB'.
            if (superuser)
                settings << QStringLiteral("ALTER ROLE %1 SET temp_file_limit = '%2MB'").arg(role).arg(limits.tempFileMB);
            else if (notes)
                *notes << QStringLiteral("the login %1 is no superuser: the report login %2 gets no temporary-file limit "
                                         "(ALTER ROLE %3 SET temp_file_limit, README)")
                              .arg(me, name, role);
            // The first statement that fails returns its error, and the statements after it are
            // not sent.
            for (const QString &s : settings)
                if (const Result r = exec(s); !r.ok)
                    return failWith(error, r.error);
        }
        // Reading, in this database: what the current login owns, now and later.
        const QStringList grants{
            QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2").arg(database, role),
            QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(schema, role),
            QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO %2").arg(schema, role),
            QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA %1 GRANT SELECT ON TABLES TO %2").arg(schema, role)};
        // Granting a privilege the role already holds is accepted again without change, so these
        // statements can run on every setup.
        for (const QString &s : grants)
            if (const Result r = exec(s); !r.ok)
                return failWith(error, r.error);
        // The operators' password hashes are no report's business: of the operators' table, every
        // column but Pass.
        const QString userTable = schema + QLatin1Char('.') + dialect().quote(QStringLiteral("User"));
        // The table name is qualified with the schema. to_regclass gives null when there is no
        // such table, so string_agg gives null, the text is empty, and the column grants below are
        // skipped.
        const QString userColumns =
            scalar(SqlText(QStringLiteral("SELECT string_agg(quote_ident(attname), ', ' ORDER BY attnum) FROM pg_attribute "
                                          "WHERE attrelid = to_regclass(?) AND attnum > 0 AND NOT attisdropped "
                                          "AND attname <> 'pass'"),
                           {userTable}),
                   &err)
                .toString();
        // The revoke comes after the table-wide grant above, which would otherwise give the whole
        // table back. With table-level SELECT gone, only the listed columns stay readable.
        if (!userColumns.isEmpty())
            for (const QString &s : {QStringLiteral("REVOKE SELECT ON %1 FROM %2").arg(userTable, role),
                                     QStringLiteral("GRANT SELECT (%1) ON %2 TO %3").arg(userColumns, userTable, role)})
                if (const Result r = exec(s); !r.ok)
                    return failWith(error, r.error);
        return true;
    });
}

} // namespace Db::Admin
