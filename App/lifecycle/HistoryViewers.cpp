/*
 * Defines two list windows on ChildListWindow, each given a view name, a column table and a filter
 * branch. The transfer window prints a note for the selected row on double click or PrintNote. It
 * also prints a list for a period the operator picks.
 */
#include "HistoryViewers.h"

#include "BasReportRun.h"
#include "HistoryLogic.h"
#include "Pickers.h"

namespace {

// Columns appear in this order, with widths in the same twips used by the other windows.
const QList<ListColumn> HistoryColumns = {
    {"Ref", 700, "ID"},      {"Date", 1200, "Date", true},   {"Pass", 900, "EmployeeID"},
    {"Nome", 3000, "Name"},  {"Ponto", 1000, "Ponto"},       {"Tipo da historia", 1440, "HistoryType"},
    {"Notas", 7000, "Note"}, {"Operator", 1200, "UserName"},
};

const QList<ListColumn> TransferColumns = {
    {"Ref", 700, "ID"},     {"Data", 1200, "TransDate", true},   {"Pass", 900, "EmpID"},
    {"Nome", 3000, "Name"}, {"De ponto", 2000, "FromPontoName"}, {"Para ponto", 2000, "ToPontoName"},
};

} // namespace

FrmHistoryViewer::FrmHistoryViewer(QWidget *parent)
    : ChildListWindow(QStringLiteral("FrmHistoryViewer"), QStringLiteral("VwEmpHistory"), HistoryColumns,
                      ListFilters::BranchColumns::Employee, parent)
{
    setWindowTitle(QStringLiteral("History"));
    resize(1100, 520);
}

FrmTransferancia::FrmTransferancia(QWidget *parent)
    : ChildListWindow(QStringLiteral("FrmTransferancia"), QStringLiteral("VwTransferancia"), TransferColumns,
                      ListFilters::BranchColumns::Transfer, parent)
{
    setWindowTitle(QStringLiteral("Transferancias browser"));
    resize(900, 520);
}

void FrmTransferancia::rowDoubleClicked(int)
{
    PrintNote();
}

void FrmTransferancia::PrintNote()
{
    const int row = selectedRow();
    // With no row selected, nothing is printed.
    if (row < 0)
        return;
    BasReport::RunReport(QStringLiteral("Nota de transferancia.fr3"), History::transferNoteReport(rowId(row)));
}

void FrmTransferancia::PrintData()
{
    QDate from, to;
    // If the date picker is cancelled, no report runs.
    if (!pickers().dates(from, to))
        return;
    BasReport::RunReport(QStringLiteral("Transfere_List.fr3"), History::transferPeriod(from, to));
}
