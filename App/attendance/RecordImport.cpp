/*
 * Wraps PunchIntake::importFile with the operator's side: an optional hourglass during the import,
 * then message boxes chosen by the outcome, in the edition's language through chooseText. File
 * errors split into damaged files, explained by damageText, and files that could not be reached or
 * changed. The Result is handed back unchanged to the caller.
 */
#include "RecordImport.h"
#include "Edition.h"
#include "Prompter.h"
#include "RecordFile.h"
#include "TextChoice.h"
#include "WaitCursor.h"

#include <optional>

namespace RecordImport {

namespace {

QString successText()
{
    return QStringLiteral("Lendo operaçao completada prosperamente!");
}

QString cannotReadText()
{
    return chooseText({.pelmora = "Can not read the selected file.", .corlanth = "Não é possível ler o Ficheiro selecionado."});
}

// A file that cannot be reached, read, deleted or rewritten: its reason and the protection text.
void showProtected(const QString &reason)
{
    // Two boxes in turn: first the reason with the protection line, then the general cannot-read
    // notice.
    MsgBox(reason + QLatin1Char('\n') + QStringLiteral("The selected file is protected."), MsgIcon::Exclamation);
    MsgBox(cannotReadText(), MsgIcon::Information);
}

// Why a file is no record file, in the edition's language.
QString damageText(const Result &file)
{
    // Other editions get the reader's own error text. Only Corlanth builds its reason from the
    // damage code and the number in file.detail.
    if (!isCorlanth())
        return file.error;
    using D = RecordFile::Damage;
    QString why;
    switch (file.damage) {
    // None shares the text of NotARecordFile, so a format error with no damage code still gets a
    // reason.
    case D::None:
    case D::NotARecordFile:
        why = QString::fromUtf8("não começa como um");
        break;
    case D::TooLarge:
        why = QString::fromUtf8("é muito maior do que qualquer ficheiro de registos");
        break;
    case D::CutShort:
        why = QString::fromUtf8("o ficheiro está cortado");
        break;
    case D::NewerVersion:
        why = QString::fromUtf8("foi escrito por uma versão mais recente do programa (formato %1)").arg(file.detail);
        break;
    case D::UnknownVersion:
        why = QString::fromUtf8("formato 0 desconhecido");
        break;
    case D::BadChecksum:
        why = QString::fromUtf8("a soma de verificação não confere (o ficheiro está danificado ou cortado)");
        break;
    case D::TooManyRows:
        why = QString::fromUtf8("conta %1 registos, mais do que contém").arg(file.detail);
        break;
    case D::BadRow:
        why = QString::fromUtf8("o registo %1 está danificado").arg(file.detail);
        break;
    case D::TrailingBytes:
        why = QString::fromUtf8("contém mais do que os seus %1 registos").arg(file.detail);
        break;
    }
    return QString::fromUtf8("Ficheiro de registos inválido: %1.").arg(why);
}

// A file that is no record file, with the precise reason after the message.
void showInvalid(const QString &reason)
{
    MsgBox(chooseText({.pelmora = "The selected file is invalid format or corrupted.",
                       .corlanth = "O Ficheiro selecionado é o formato inválido ou corrompido."}) +
               QLatin1Char('\n') + reason,
           MsgIcon::Critical);
    MsgBox(cannotReadText(), MsgIcon::Information);
}

void showNoDatabase()
{
    MsgBox(chooseText({.pelmora = "Can not connect to the data base.", .corlanth = "Não é possível ligar à base de dados."}),
           MsgIcon::Exclamation);
}

} // namespace

QString openTitle()
{
    return QStringLiteral("Pelmora - Attendancia - importar dados de ficheiro:");
}

Result importFile(const QString &path, const AttendanceWriter::Progress &progress)
{
    std::optional<WaitCursor> wait;
    // Only the Pelmora edition shows the hourglass. It is ended before any message box, so no box
    // appears under it.
    if (edition() == Edition::Pelmora)
        wait.emplace();
    AttendanceWriter writer;
    writer.setProgress(progress);
    const Result result = PunchIntake::importFile(path, writer);
    wait.reset();

    switch (result.outcome) {
    case Outcome::FileError:
        // FormatError means the content is not a valid record file. Any other file error is about
        // reaching, reading, deleting or rewriting the file.
        if (result.fileError == RecordFile::Error::FormatError)
            showInvalid(damageText(result));
        else
            showProtected(result.error);
        break;
    case Outcome::Refused:
        MsgBox(result.error, MsgIcon::Critical);
        break;
    case Outcome::NoRows:
        MsgBox(chooseText({.pelmora = "Noa a dados.", .corlanth = "Noa ha dados."}), MsgIcon::Information);
        break;
    case Outcome::NoDatabase:
        // A busy database shows the write's own message instead of the plain connection failure.
        if (result.write.busy)
            MsgBox(result.write.error, MsgIcon::Exclamation);
        else
            showNoDatabase();
        break;
    case Outcome::Imported:
        MsgBox(successText() + QLatin1Char('\n') + PunchIntake::countsText(result.write), MsgIcon::Information);
        // A second box appears only when rows were kept aside in a rewritten file, and it names
        // that file.
        if (!result.keptAsideFile.isEmpty())
            MsgBox(PunchIntake::keptAsideText(PunchIntake::onlyUnknown(result.write), result.keptAsideFile),
                   MsgIcon::Information);
        break;
    }
    return result;
}

} // namespace RecordImport
