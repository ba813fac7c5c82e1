/*
 * Loads and saves the single company record and keeps the report folder's LOGO.JPG in step with
 * the stored logo. TextColumns and textOf list the nine text columns and their fields in one
 * order, so load and save walk them by the same index. save checks the right, writes the row in
 * one transaction, and touches the logo file only after that write succeeds.
 */
#include "CompanyData.h"
#include "BasReport.h"
#include "BasSecurity.h"
#include "Db.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>

namespace CompanyData {

namespace {

const char *const TextColumns[] = {"Name", "Suffix", "Tel1", "Tel2", "Fax1", "Fax2", "EMail", "URL", "Address"};

// i must be 0 to 8, the same index as in TextColumns.
QString *textOf(Company &c, int i)
{
    QString *fields[] = {&c.Name, &c.Suffix, &c.Tel1, &c.Tel2, &c.Fax1, &c.Fax2, &c.EMail, &c.URL, &c.Address};
    return fields[i];
}

bool writeLogoFile(const QByteArray &logo, const QString &reportFolder, bool logoRemoved, QString *error)
{
    // An existing file of any letter case, such as logo.jpg, is reused, so no second logo file is
    // made beside it.
    const QString existing = BasReport::FindFileNoCase(reportFolder, QStringLiteral("LOGO.JPG"));
    if (logo.isEmpty()) {
        // A company without a stored logo may still print the report folder's own: its file goes
        // only with a logo the operator took away.
        if (!logoRemoved || existing.isEmpty())
            return true;
        QFile old(existing);
        if (old.remove())
            return true;
        *error = QStringLiteral("The logo file \"%1\" cannot be removed: %2").arg(existing, old.errorString());
        return false;
    }
    const QString path = existing.isEmpty() ? QDir(reportFolder).filePath(QStringLiteral("LOGO.JPG")) : existing;
    QString why;
    if (!WholeFile::write(path, logo, &why)) {
        *error = QStringLiteral("The logo file cannot be written: %1").arg(why);
        return false;
    }
    return true;
}

} // namespace

bool load(Company &company, QString *error)
{
    Db::Recordset rs;
    if (!Db::query(Db::SqlText(QStringLiteral("SELECT * FROM Company ORDER BY ID")), rs, error))
        return false;
    // Reset first, so an empty table gives empty texts and no logo.
    company = Company();
    if (rs.isEmpty())
        return true;
    for (int i = 0; i < 9; ++i)
        *textOf(company, i) = rs.value(0, QLatin1String(TextColumns[i])).toString();
    company.Logo = rs.value(0, QStringLiteral("Logo")).toByteArray();
    return true;
}

SaveOutcome save(const Company &company, const QString &reportFolder, bool logoRemoved)
{
    SaveOutcome out;
    if (!BasSecurity::requireRight(Right::CompanyInformation, &out.error, QStringLiteral("company")))
        return out;
    Company c = company;
    QVariantList values;
    QStringList sets;
    for (int i = 0; i < 9; ++i) {
        sets << QLatin1String(TextColumns[i]) + QStringLiteral(" = ?");
        values << *textOf(c, i);
    }
    // An empty logo is bound as a null byte-array value, so the column receives NULL.
    const QVariant logo = c.Logo.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(c.Logo);
    sets << QStringLiteral("Logo = ?");
    values << logo;
    if (c.Logo.isEmpty())
        sets << QStringLiteral("Img = NULL");

    const bool saved = Db::inTransaction(&out.error, [&] {
        Db::Result r = Db::exec(Db::SqlText(QStringLiteral("UPDATE Company SET ") + sets.join(QStringLiteral(", ")) +
                                                QStringLiteral(" WHERE ID = (SELECT MIN(ID) FROM Company)"),
                                            values));
        // No row updated means the table is empty, so row 1 is inserted with the nine texts and
        // the logo, in the same order as values.
        if (r.ok && r.rowsAffected == 0) {
            QVariantList row{1};
            row << values;
            r = Db::exec(Db::SqlText(QStringLiteral("INSERT INTO Company (ID, Name, Suffix, Tel1, Tel2, Fax1, Fax2, EMail, URL, "
                                                    "Address, Logo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                     row));
        }
        if (!r.ok)
            out.error = r.error;
        return r.ok;
    });
    if (!saved)
        return out;
    out.saved = true;
    // A file failure leaves saved true and fileWritten false; the database write is not undone.
    out.fileWritten = writeLogoFile(c.Logo, reportFolder, logoRemoved, &out.error);
    return out;
}

} // namespace CompanyData
