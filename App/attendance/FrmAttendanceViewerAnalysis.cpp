// The attendance viewer's analysis, discounts, printout and normalisation entry.
#include "AttendanceAnalysis.h"
#include "AttendanceRecordModel.h"
#include "BasData.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Edition.h"
#include "FailureLog.h"
#include "FrmAttendanceViewer.h"
#include "FrmNormalize.h"
#include "FrmRptAttendance.h"
#include "Pickers.h"
#include "Prompter.h"
#include "TextChoice.h"
#include "WaitCursor.h"

#include <QDateEdit>
#include <optional>

void FrmAttendanceViewer::GenerateRecords(bool &ok)
{
    ok = false;
    // The wait cursor is made only when isCorlanth() is false, so one edition shows it and the
    // other never does; the optional destroys it at any return, so it lasts through the analysis.
    std::optional<WaitCursor> wait; // the hourglass in Pelmora
    if (!isCorlanth())
        wait.emplace();
    const QList<int> ids = AttendanceViewerLogic::employeeIds(selectedEmployees());
    if (ids.isEmpty()) {
        // The cursor is dropped before the message box, so the operator reads the message with the
        // normal cursor.
        wait.reset();
        MsgBox(chooseText({.pelmora = "You have to select one employee at least.",
                           .corlanth = "Você tem que selecionar um funcionário, pelo menos,."}),
               MsgIcon::Information);
        return;
    }
    // The dates are read from the controls once, and the lambda uses these copies together with
    // ids.
    const QDate first = Dt1->date(), last = Dt2->date();
    // ok takes ExecuteProcedure's answer, so ok is true only when the analysis ran.
    ok = BasData::ExecuteProcedure([&](QString *e) { return AttendanceAnalysis::analyse(ids, first, last, e); }, true);
}

void FrmAttendanceViewer::GenerateDiscount()
{
    // The checks run in this order: right, confirmation, interval order, selection, then month and
    // year. Each refusal returns before any data is touched.
    if (!BasSecurity::requireRight(Right::GenerateDiscounts, nullptr, QStringLiteral("discount run")))
        return;
    if (MsgBox(chooseText({.pelmora = "Are you sure that you want to generate discounts for this interval of time?",
                           .corlanth = "Tem certeza que você deseja gerar descontos para este intervalo de tempo?"}),
               MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    // Only an end before the start is refused. Equal dates pass as a one-day interval; for
    // example, Dt1 on the 10th and Dt2 on the 5th gives the message.
    if (Dt2->date() < Dt1->date()) {
        MsgBox(chooseText({.pelmora = "Please verify the date interval", .corlanth = "Por favor, verifique o intervalo de data"}),
               MsgIcon::Exclamation);
        return;
    }
    const QList<int> ids = AttendanceViewerLogic::employeeIds(selectedEmployees());
    if (ids.isEmpty()) {
        MsgBox(chooseText({.pelmora = "You have to select one employee at least.",
                           .corlanth = "Você tem que selecionar pelo menos um empregado."}),
               MsgIcon::Information);
        return;
    }
    int month = 0, year = 0;
    // A cancelled month and year pick ends the run quietly.
    if (!pickers().monthYear(month, year))
        return;

    // The critical text is shown only in the Failed case below.
    const QString critical = chooseText({.pelmora = "Your reques encountred a critical error.",
                                         .corlanth = "O seu pedido encontrou um erro crítico."}) +
                             QStringLiteral("\nThe transaction has been canceled.");
    AttendanceAnalysis::DiscountRun run;
    {
        // The analysis, the read of its sums and the replacement of the month's rows are one
        // transaction; every message waits until it has ended.
        std::optional<WaitCursor> wait;
        // The cursor's scope ends at the closing brace, so it is gone before the switch shows any
        // box.
        if (!isCorlanth())
            wait.emplace();
        run = AttendanceAnalysis::generateDiscounts(ids, Dt1->date(), Dt2->date(), month, year);
    }
    // Only Done falls through to the success message. Busy, AnalysisFailed and Failed are logged
    // under "discount run", and NothingRead only shows its message.
    switch (run.end) {
    case AttendanceAnalysis::DiscountRun::Done:
        break;
    case AttendanceAnalysis::DiscountRun::Busy:
        Log::failure(QStringLiteral("discount run"), run.error);
        MsgBox(AttendanceAnalysis::othersRunningText(), MsgIcon::Exclamation);
        return;
    case AttendanceAnalysis::DiscountRun::AnalysisFailed:
        // As a failed analysis of GenerateRecords: its messages, nothing more.
        Log::failure(QStringLiteral("discount run"), QStringLiteral("analysis: %1").arg(run.error));
        BasData::ShowSqlFailure(run.error);
        return;
    // Failed shows both the SQL failure and the critical text.
    case AttendanceAnalysis::DiscountRun::Failed:
        Log::failure(QStringLiteral("discount run"), run.error);
        BasData::ShowSqlFailure(run.error);
        MsgBox(critical, MsgIcon::Critical);
        return;
    case AttendanceAnalysis::DiscountRun::NothingRead:
        MsgBox(chooseText({.pelmora = "Your selection did not effet any record.",
                           .corlanth = "Sua seleção não afetou qualquer registro."}),
               MsgIcon::Exclamation);
        return;
    }
    MsgBox(chooseText({.pelmora = "Operation succeed!", .corlanth = "Operação bem sucedida!"}), MsgIcon::Information);
}

void FrmAttendanceViewer::PrintData()
{
    bool ok = false;
    // With nobody selected, two messages appear: the selection one from GenerateRecords, then this
    // one.
    GenerateRecords(ok);
    if (!ok) {
        MsgBox(chooseText(
                   {.pelmora = "Con not proceed with your request.", .corlanth = "Não é possível continuar com o seu pedido."}),
               MsgIcon::Exclamation);
        return;
    }
    reportDialog()->ShowDialog();
}

void FrmAttendanceViewer::NormalizeRecord()
{
    if (!BasSecurity::requireRight(Right::NormaliseAttendance, nullptr, QStringLiteral("normalisation")))
        return;
    // An empty record list returns without a message.
    if (recordModel()->rowCount() == 0)
        return;
    // ShowDialog is modal (exec), so ShowRecords runs only after the window has closed, and the
    // list then reflects any deletions.
    normalizer()->ShowDialog(Dt1->date(), Dt2->date());
    ShowRecords();
}

FrmRptAttendance *FrmAttendanceViewer::reportDialog()
{
    // The dialog is made once with this window as parent and is reused on later calls.
    if (!m_reportDialog)
        m_reportDialog = new FrmRptAttendance(this);
    return m_reportDialog;
}

FrmNormalize *FrmAttendanceViewer::normalizer()
{
    if (!m_normalizer) {
        m_normalizer = new FrmNormalize(this);
        // The callback captures this. Qt deletes the child dialog with its parent, so the callback
        // cannot outlive the viewer.
        m_normalizer->setAnalysis([this] {
            bool ok = false;
            GenerateRecords(ok);
            return ok;
        });
    }
    return m_normalizer;
}
