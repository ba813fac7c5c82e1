/*
 * Carries out the main window's admin and tool commands. A guarded command checks its right
 * through allowed(), or user 1 through isUserOne(). It then asks for confirmation or input through
 * MsgBox, the pickers or the prompter, hands the work to AdminLogic, BasData or BasReport, and
 * reports the outcome in a message box. registerAdminCommands maps the command keys to these
 * functions and unpacks the integer argument of the two that take one. Texts differ by edition
 * through chooseText.
 */
#include "AdminCommands.h"
#include "AdminLogic.h"
#include "BasData.h"
#include "BasLanguage.h"
#include "BasMain.h"
#include "BasReport.h"
#include "BasReportRun.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Edition.h"
#include "FailureLog.h"
#include "FrameRequests.h"
#include "Pickers.h"
#include "Prompter.h"
#include "ShellCommands.h"
#include "TextChoice.h"
#include "TypedNumber.h"
#include "UrlOpener.h"
#include "WaitCursor.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>
#include <cstdio>
#include <functional>
#include <optional>

namespace AdminCommands {

namespace {

// The rights that guard these commands (the same numbers the menus are shown by).
constexpr Right RightBackUpRestore = Right::AttendanceData;
constexpr Right RightExchangeRate = Right::ExchangeRate;
// This right is checked only in the edition isCorlanth() identifies; the other edition asks only
// for confirmation.
constexpr Right RightAnnulExtraTime = Right::Overtime; // Corlanth only

// Shows the denial itself, so a caller only has to return on false.
bool allowed(Right right)
{
    if (BasSecurity::HasRight(right))
        return true;
    MsgBox(chooseText({.pelmora = "Access denied.", .corlanth = "Acesso negado."}), MsgIcon::Critical);
    return false;
}

// The Admin menu is user 1's alone.
bool isUserOne()
{
    // Compares the logged-in user's number, not a right, so no right grants these commands to
    // another operator.
    if (BasSecurity::CurrentUserID == 1)
        return true;
    MsgBox(chooseText({.pelmora = "Access denied.", .corlanth = "Acesso negado."}), MsgIcon::Critical);
    return false;
}

// Every entry names the main window, with the operation prefixed to the error text.
void logFailure(const char *what, const QString &error)
{
    Log::failure(QStringLiteral("main window"), QString::fromLatin1(what) + QStringLiteral(": ") + error);
}

// Holds the success and failure texts of one period procedure, chosen once before the work begins.
struct PeriodTexts {
    QString done;
    QString failed;
};

// Back-up and restore share one flow: the right, a confirmation, a date range, the procedure, then
// the outcome. restore picks both the procedure and its texts. A declined confirmation or a
// cancelled date picker ends it without a message.
void runPeriodProcedure(bool restore)
{
    if (!allowed(RightBackUpRestore))
        return;
    if (MsgBox(chooseText({.portuguese = "Tens certeza?", .english = "Are you sure ?"}), MsgIcon::Question, MsgButtons::YesNo) !=
        MsgAnswer::Yes)
        return;
    QDate from, to;
    if (!pickers().dates(from, to))
        return;
    const PeriodTexts texts =
        restore ? PeriodTexts{chooseText(
                                  {.pelmora = "Restore completed successfully.", .corlanth = "Restaurar concluído com êxito."}),
                              chooseText({.pelmora = "Restore operation failed.", .corlanth = "Restaurar operação falhou."})}
                : PeriodTexts{
                      chooseText({.pelmora = "Backup completed successfully.", .corlanth = "Backup Copia concluída com êxito."}),
                      chooseText({.pelmora = "Backup operation failed.", .corlanth = "Backup Operacao Falhou"})};
    // The wait cursor appears only outside the isCorlanth() edition. It is held in an optional so
    // that it can be dropped before any message box.
    std::optional<WaitCursor> hourglass;
    if (!isCorlanth())
        hourglass.emplace();
    QString error;
    const bool ok =
        restore ? AdminLogic::restoreRecords(from, to, &error) : AdminLogic::backUpRecords(from, to, &error);
    // Dropped before the message boxes so that no hourglass shows over them.
    hourglass.reset();
    if (ok) {
        MsgBox(texts.done, MsgIcon::Information);
        return;
    }
    // On failure the error is logged and shown first, then the edition's own failure text follows.
    logFailure(restore ? "restore records" : "back up records", error);
    MsgBox(error, MsgIcon::Critical);
    MsgBox(texts.failed, MsgIcon::Critical);
}

// Asks for a file, hands it to the upload and tells the outcome; a cancelled dialog says nothing.
void upload(const std::function<bool(const QString &)> &store, const QString &succeeded, const QString &failed)
{
    if (!isUserOne())
        return;
    // An empty path is what a cancelled dialog gives, and it ends the upload silently.
    const QString path = prompter().openFileName(QString(), QString(), QString());
    if (path.isEmpty())
        return;
    if (store(path))
        MsgBox(succeeded, MsgIcon::Information);
    else
        MsgBox(failed, MsgIcon::Critical);
}

} // namespace

const char *contactAddress()
{
    return "hr-office@example.org";
}

void BackUpRecords()
{
    runPeriodProcedure(false);
}

void RestoreRecords()
{
    runPeriodProcedure(true);
}

void ModifyExchangeRate()
{
    if (!allowed(RightExchangeRate))
        return;
    if (MsgBox(QStringLiteral("Are you sure that you wan to change the exchange rate?"), MsgIcon::Question, MsgButtons::YesNo) !=
        MsgAnswer::Yes)
        return;
    Db::Recordset rs;
    // The current rate is read to offer as the default answer; if the read fails, the command
    // simply returns.
    if (!BasData::OpenRecordset(rs, AdminLogic::exchangeRateQuery()))
        return;
    const QString current = AdminLogic::currentRateText(rs.value(0, QStringLiteral("USRate")));
    const std::optional<QString> answer = prompter().input(QStringLiteral("Please enter the new US-Rate:"), appTitle(), current);
    // A cancelled prompt becomes an empty answer for readExchangeRate to classify: NoChange
    // returns silently, Invalid shows the shared invalid-number text and OutOfRange the failure
    // text.
    const AdminLogic::RateAnswer rate = AdminLogic::readExchangeRate(answer.value_or(QString()));
    if (rate.kind == AdminLogic::RateAnswer::NoChange)
        return;
    if (rate.kind == AdminLogic::RateAnswer::Invalid) {
        MsgBox(TypedNumber::invalidInputText(), MsgIcon::Information);
        return;
    }
    const QString failed = QStringLiteral("Failed to update exchange rate.");
    if (rate.kind == AdminLogic::RateAnswer::OutOfRange) {
        MsgBox(failed, MsgIcon::Critical);
        return;
    }
    // setExchangeRate runs only after all three rejections above, with the parsed value.
    if (BasData::ExecuteProcedure([&rate](QString *error) { return AdminLogic::setExchangeRate(rate.value, error); }, true))
        MsgBox(QStringLiteral("The exchange rate has been set."), MsgIcon::Information);
    else
        MsgBox(failed, MsgIcon::Critical);
}

void AnnulExtraTime()
{
    // Both editions ask for confirmation, but only the isCorlanth() edition checks the right.
    if (isCorlanth() && !allowed(RightAnnulExtraTime))
        return;
    if (MsgBox(chooseText({.pelmora = "tem certeza que deseja anular as HE?",
                           .corlanth = "Tem certeza que deseja anular as Horas Extra?"}),
               MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    // Every employee of every branch, whatever branches the operator holds.
    if (BasData::ExecuteProcedure(AdminLogic::annulExtraTime, true))
        MsgBox(QStringLiteral("HE eliminada com sucesso."), MsgIcon::Information);
    else
        MsgBox(QStringLiteral("Operacao falhou!"), MsgIcon::Exclamation);
}

void SetLanguage(int languageId)
{
    // Only 0 and 1 are languages; any other index is ignored without a message.
    if (languageId != 0 && languageId != 1)
        return;
    // The choice is stored against the logged-in operator's number, so it is per operator.
    if (!BasData::ExecuteSql(AdminLogic::languageStatement(languageId, BasSecurity::CurrentUserID), true)) {
        MsgBox(BasLanguage::MsgLanguageFailed, MsgIcon::None, MsgButtons::Ok);
        return;
    }
    // The new language applies from the next login; the mark shows this run's choice.
    FrameRequests::markLanguage(languageId);
}

// option goes to printEmploymentTrend unchecked; a cancelled date picker ends the command.
void EmploymentTrend(int option)
{
    QDate from, to;
    if (!pickers().dates(from, to))
        return;
    const QString failed = QStringLiteral("Report Failed.");
    // TblTmp belongs to this connection: filled and printed in one transaction, never seen by
    // another operator's run.
    QString error;
    // The print step is a callback that printEmploymentTrend runs while TblTmp holds its rows; the
    // dates also reach the template as PeriodFrom and PeriodTo.
    const auto print = [&] {
        BasReport::RunReport(QStringLiteral("Employment Trend.fr3"), AdminLogic::employmentTrendReport(),
                             {{QStringLiteral("PeriodFrom"), from}, {QStringLiteral("PeriodTo"), to}});
    };
    // A failure is logged, shown as an SQL failure, then followed by the plain report-failed text.
    if (!AdminLogic::printEmploymentTrend(option, from, to, print, &error)) {
        logFailure("employment trend", error);
        BasData::ShowSqlFailure(error);
        MsgBox(failed, MsgIcon::Exclamation);
        return;
    }
}

void HelpTopics()
{
    // Help.HTM is looked for beside the executable.
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/Help.HTM");
    // The launcher may answer long after the click (a busy machine): the window goes on meanwhile,
    // and its answer is shown whenever it comes.
    urlOpener().open(QUrl::fromLocalFile(path), [](UrlOpener::Outcome outcome) {
        switch (outcome) {
        case UrlOpener::Outcome::Opened:
            break;
        case UrlOpener::Outcome::NoProgram:
            // Without a browser the help page cannot show: the operator is told, not left waiting.
            MsgBox(chooseText({.pelmora = "No browser could be started to show the help page.",
                               .corlanth = "Não foi possível iniciar um navegador para mostrar a página de ajuda."}),
                   MsgIcon::Exclamation);
            break;
        case UrlOpener::Outcome::Failed:
            MsgBox(chooseText({.pelmora = "Help file corrupted.", .corlanth = "Ficheiro de Ajuda corrompido."}),
                   MsgIcon::Exclamation);
            break;
        }
    });
}

void About()
{
    MsgBox(chooseText({.pelmora = "HUMAN RESOURCES MANAGEMENT SYSTEM", .corlanth = "RECURSOS HUMANOS SISTEMA DE GESTÃO"}) +
               QStringLiteral("\nCopyright (C) the HR office system developers. All rights reserved.\n") +
               QString::fromLatin1(contactAddress()),
           MsgIcon::Information);
}

void MailTo()
{
    // The callback is empty, so the outcome of opening the mail link is never shown.
    urlOpener().open(QUrl(QStringLiteral("mailto:") + QString::fromLatin1(contactAddress())), {});
}

void AppendReport()
{
    // The template is stored under its bare file name, without the folder.
    upload([](const QString &path) { return BasReport::UploadReport(path, QFileInfo(path).fileName()); },
           chooseText({.pelmora = "Upload report succeed!.", .corlanth = "Carregar relatório sucesso!."}),
           chooseText({.pelmora = "Report failed.", .corlanth = "Relatório falhou."}));
}

void UpdateApplication()
{
    upload(&BasData::UploadApplicationFile,
           chooseText({.pelmora = "New update uploaded successfully!.", .corlanth = "Nova atualização carregado com sucesso!."}),
           chooseText({.pelmora = "Failed to append new update.", .corlanth = "Falha ao anexar nova atualização."}));
}

void registerAdminCommands()
{
    using WindowRegistry::registerCommand;
    // plain ignores the command's arguments. indexed passes the first one as an int and does
    // nothing when there are none.
    auto plain = [](void (*f)()) { return [f](const QVariantList &) { f(); }; };
    auto indexed = [](void (*f)(int)) {
        return [f](const QVariantList &args) {
            if (!args.isEmpty())
                f(args.first().toInt());
        };
    };
    registerCommand(QString(Cmd::MnuBkpRecords), plain(&BackUpRecords));
    registerCommand(QString(Cmd::MnuRestoreRecords), plain(&RestoreRecords));
    registerCommand(QString(Cmd::MnuCambio), plain(&ModifyExchangeRate));
    registerCommand(QString(Cmd::MnuAnnuleExtraTime), plain(&AnnulExtraTime));
    registerCommand(QString(Cmd::MnuLanguage), indexed(&SetLanguage));
    registerCommand(QString(Cmd::MnuEmploymentTrendOption), indexed(&EmploymentTrend));
    registerCommand(QString(Cmd::MnuTopics), plain(&HelpTopics));
    registerCommand(QString(Cmd::MnuAbout), plain(&About));
    registerCommand(QString(Cmd::MnuMailTo), plain(&MailTo));
    registerCommand(QString(Cmd::MnuAppendReport), plain(&AppendReport));
    registerCommand(QString(Cmd::MnuUpdateApplication), plain(&UpdateApplication));
}

} // namespace AdminCommands
