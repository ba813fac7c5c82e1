#pragma once

#include <QByteArray>
#include <QString>

// The one company record (the first row of Company) and the logo file that the report runner
// prints, without a window.
namespace CompanyData {

struct Company {
    QString Name, Suffix, Tel1, Tel2, Fax1, Fax2, EMail, URL, Address;
    QByteArray Logo; // the stored picture (JPEG); empty: none
};

// Reads the first row (a missing text reads as empty). False with the engine's text on failure.
bool load(Company &company, QString *error);

struct SaveOutcome {
    bool saved = false;       // the texts and the logo are in the database
    bool fileWritten = false; // LOGO.JPG of the report folder follows the logo
    QString error;            // why not, when one of them failed
};
// In one transaction writes the nine texts and Logo (NULL, with Img NULL, when there is none) into
// the first row (making row 1 when the table is empty); then writes the logo as LOGO.JPG into the
// report folder (the file of that name in any letter case, replaced atomically). Without a logo the
// file is removed only when logoRemoved (the operator took the shown logo away); otherwise it stays
// as it is, so that saving a company whose row holds no logo never takes the printouts' logo away.
// Nothing is written (the permission text in error) for an operator without
// Right::CompanyInformation.
SaveOutcome save(const Company &company, const QString &reportFolder, bool logoRemoved = false);

} // namespace CompanyData
