#pragma once

#include <QLatin1StringView>
#include <QString>

// The names under which the other subsystems register the windows and commands that the main
// window opens (WindowRegistry). A key "Window.Member" calls that member of the window's shared
// instance; the arguments, where there are any, are listed beside the key.
namespace Cmd {

using Key = QLatin1StringView;

// List windows (WindowRegistry::registerListWindow).
inline constexpr Key FrmEmployee{"FrmEmployee"};
inline constexpr Key FrmTransferancia{"FrmTransferancia"};
inline constexpr Key FrmHistoryViewer{"FrmHistoryViewer"};
inline constexpr Key FrmDespedidosViewer{"FrmDespedidosViewer"};
inline constexpr Key FrmAttendanceViewer{"FrmAttendanceViewer"};
inline constexpr Key FrmPontoSale{"FrmPontoSale"};

// The employee list's members.
inline constexpr Key EmployeeAddNew{"FrmEmployee.AddNew"};
inline constexpr Key EmployeeEditEmp{"FrmEmployee.EditEmp"};
inline constexpr Key EmployeeShowFerias{"FrmEmployee.ShowFerias"};
inline constexpr Key EmployeeShowHistory{"FrmEmployee.ShowHistory"};
inline constexpr Key EmployeeManageFinance{"FrmEmployee.ManageFinance"};
inline constexpr Key EmployeeEditPremio{"FrmEmployee.EditPremio"};
inline constexpr Key EmployeeEditBonus{"FrmEmployee.EditBonus"};
inline constexpr Key EmployeeMoveToCategory{"FrmEmployee.MoveToCategory"};
// args: group ID (int), group name
inline constexpr Key EmployeeMoveToGroup{"FrmEmployee.MoveToGroup"};
// Pelmora args: branch button's ID (int, 1000 for all), its tooltip, destination ID (int), its name.
// Corlanth args: destination ID (int), its name.
inline constexpr Key EmployeeMoveToPonto{"FrmEmployee.MoveToPonto"};
inline constexpr Key EmployeeUpdatePolitine{"FrmEmployee.UpdatePolitine"};
inline constexpr Key EmployeeDespedir{"FrmEmployee.Despedir"};
inline constexpr Key EmployeePrintPass{"FrmEmployee.PrintPass"};
inline constexpr Key EmployeeSelectAll{"FrmEmployee.SelectAll"};
inline constexpr Key EmployeeDoDismissSamulation{"FrmEmployee.Do_Dismiss_Samulation"};
inline constexpr Key EmployeeBackGround{"FrmEmployee.BackGround"};
// args: size in points (int), bold (bool)
inline constexpr Key EmployeeSetFontSize{"FrmEmployee.SetFontSize"};
inline constexpr Key EmployeePrintProfile{"FrmEmployee.PrintProfile"};
inline constexpr Key EmployeePrintDeclaration{"FrmEmployee.PrintDeclaration"};
inline constexpr Key EmployeePrintDismissSamulationSummary{"FrmEmployee.PrintDismissSamulationSummary"};
// The employee editor of a list, which keeps it in ObjEdit and receives its saves.
// args: the list (FrmEmployee as QObject *), new employee (bool), employee number (int)
inline constexpr Key EmpEditShowDialog{"FrmEmpEdit.ShowDialog"};
// The employee filter dialog (WindowRegistry::registerClauseDialog): the clause of its last OK.
inline constexpr Key EmpFilterGetFilter{"FrmEmpFilter.GetFilter"};

// The dismissed-employees list's members.
inline constexpr Key DespedidosEditDespensa{"FrmDespedidosViewer.EditDespensa"};
inline constexpr Key DespedidosShowHistory{"FrmDespedidosViewer.ShowHistory"};
inline constexpr Key DespedidosSendBack{"FrmDespedidosViewer.SendBack"};
inline constexpr Key DespedidosImprimirDespensa{"FrmDespedidosViewer.ImprimirDespensa"};

// The attendance viewer's members.
inline constexpr Key AttendanceGenerateDiscount{"FrmAttendanceViewer.GenerateDiscount"};
inline constexpr Key AttendanceReset{"FrmAttendanceViewer.Reset"};
inline constexpr Key AttendanceNormalizeRecord{"FrmAttendanceViewer.NormalizeRecord"};
inline constexpr Key AttendanceReadDevice{"FrmAttendanceViewer.ReadDevice"};
inline constexpr Key AttendanceReadFromFile{"FrmAttendanceViewer.ReadFromFile"};
// Run once after the login: stores the terminal reads that did not finish.
inline constexpr Key AttendanceStoreUnfinishedReads{"FrmReader.StoreUnfinishedReads"};

// Other windows.
inline constexpr Key CompanyShowDialog{"FrmCompany.ShowDialog"};
inline constexpr Key TessipShowDialog{"FrmTessip.ShowDialog"};
inline constexpr Key PolicyShowDialog{"FrmPolicy.ShowDialog"};
inline constexpr Key FinanceEffectShowDilaog{"FrmFinanceEffect.ShowDilaog"};
inline constexpr Key PontoManagerShowDialog{"FrmPontoManager.ShowDialog"};
inline constexpr Key SalaryShowDialog{"FrmSalary.ShowDialog"};
inline constexpr Key RptSalaryShowDialog{"FrmRptSalary.ShowDialog"};
inline constexpr Key PrintEmprestimoRun{"FrmPrintEmprestimo.Run"};
inline constexpr Key SubsidoViewerRun{"FrmSubsidoViewer.Run"};
// The shared leave list and history window of one employee (EmployeeDialogs.h).
// args: employee number (int), name
inline constexpr Key EmpFeriaShowDialog{"FrmEmpFeria.ShowDialog"};
inline constexpr Key EmpHistoryShowDialog{"FrmEmpHistory.ShowDialog"};
// Registered by the frame itself (the shell's password dialog and Harnloft's start).
inline constexpr Key ChangePasswordShowDialog{"FrmChangePassword.ShowDialog"};
inline constexpr Key SecurityManagerShowDialog{"FrmSecurityManager.ShowDialog"};
inline constexpr Key SqlShow{"FrmSQL.Show"};
// Starts the server-list tool from the program's folder without waiting.
inline constexpr Key StartHarnloft{"Harnloft.Start"};

// The frame's own actions behind its menus (FrmMain runs them itself).
inline constexpr Key FrmMainClose{"FrmMain.Close"};
inline constexpr Key FrmMainCascade{"FrmMain.Cascade"};
inline constexpr Key FrmMainTileVertically{"FrmMain.TileVertically"};
inline constexpr Key FrmMainTileHorizontally{"FrmMain.TileHorizontally"};
// Opens the branch sales list (FrmPontoSale) without making it the active list.
inline constexpr Key FrmMainShowPontoSale{"FrmMain.ShowPontoSale"};
// args: checked (bool); sets BasReport::ReadReportsLocally
inline constexpr Key FrmMainReadReportsLocally{"FrmMain.ReadReportsLocally"};

// The administrative, tool and report commands of the main window, under their menu item's name.
inline constexpr Key MnuCambio{"MnuCambio"};
inline constexpr Key MnuAnnuleExtraTime{"MnuAnnuleExtraTime"};
inline constexpr Key MnuBkpRecords{"MnuBkpRecords"};
inline constexpr Key MnuRestoreRecords{"MnuRestoreRecords"};
inline constexpr Key MnuAppendReport{"MnuAppendReport"};
inline constexpr Key MnuUpdateApplication{"MnuUpdateApplication"};
inline constexpr Key MnuTopics{"MnuTopics"};
inline constexpr Key MnuMailTo{"MnuMailTo"};
inline constexpr Key MnuAbout{"MnuAbout"};
// args: 0 Portuguese, 1 English
inline constexpr Key MnuLanguage{"MnuLanguage"};
// args: 0 by day, 1 by month, 2 by year
inline constexpr Key MnuEmploymentTrendOption{"MnuEmploymentTrendOption"};
inline constexpr Key MnuEmprestimo_Modelo_A{"MnuEmprestimo_Modelo_A"};
inline constexpr Key MnuEmprestimo_Modelo_B{"MnuEmprestimo_Modelo_B"};
inline constexpr Key MnuMapaEfectividade{"MnuMapaEfectividade"};
inline constexpr Key MnuImposto{"MnuImposto"};
inline constexpr Key MnuRptStatment{"MnuRptStatment"};
inline constexpr Key MnuChartByBranch{"MnuChartByBranch"};
inline constexpr Key MnuChartByCategorySummary{"MnuChartByCategorySummary"};
inline constexpr Key MnyHolidayHistory{"MnyHolidayHistory"};
inline constexpr Key MnuPrintActiveEmp{"MnuPrintActiveEmp"};
inline constexpr Key MnuPrintInactiveEmp{"MnuPrintInactiveEmp"};

// Every key above (a key added above belongs here too).
// clang-format off
inline constexpr Key all[] = {
    FrmEmployee, FrmTransferancia, FrmHistoryViewer, FrmDespedidosViewer, FrmAttendanceViewer, FrmPontoSale,
    EmployeeAddNew, EmployeeEditEmp, EmployeeShowFerias, EmployeeShowHistory, EmployeeManageFinance, EmployeeEditPremio,
    EmployeeEditBonus, EmployeeMoveToCategory, EmployeeMoveToGroup, EmployeeMoveToPonto, EmployeeUpdatePolitine,
    EmployeeDespedir, EmployeePrintPass, EmployeeSelectAll, EmployeeDoDismissSamulation, EmployeeBackGround,
    EmployeeSetFontSize, EmployeePrintProfile, EmployeePrintDeclaration, EmployeePrintDismissSamulationSummary,
    EmpFilterGetFilter, DespedidosEditDespensa, DespedidosShowHistory, DespedidosSendBack, DespedidosImprimirDespensa,
    AttendanceGenerateDiscount, AttendanceReset, AttendanceNormalizeRecord, AttendanceReadDevice, AttendanceReadFromFile,
    AttendanceStoreUnfinishedReads,
    CompanyShowDialog, TessipShowDialog, PolicyShowDialog, FinanceEffectShowDilaog, PontoManagerShowDialog, SalaryShowDialog,
    RptSalaryShowDialog, PrintEmprestimoRun, SubsidoViewerRun, ChangePasswordShowDialog, SecurityManagerShowDialog, SqlShow,
    StartHarnloft, FrmMainClose, FrmMainCascade, FrmMainTileVertically, FrmMainTileHorizontally, FrmMainShowPontoSale,
    FrmMainReadReportsLocally, MnuCambio, MnuAnnuleExtraTime, MnuBkpRecords, MnuRestoreRecords, MnuAppendReport,
    MnuUpdateApplication, MnuTopics, MnuMailTo, MnuAbout, MnuLanguage, MnuEmploymentTrendOption, MnuEmprestimo_Modelo_A,
    MnuEmprestimo_Modelo_B, MnuMapaEfectividade, MnuImposto, MnuRptStatment, MnuChartByBranch, MnuChartByCategorySummary,
    MnyHolidayHistory, MnuPrintActiveEmp, MnuPrintInactiveEmp, EmpFeriaShowDialog, EmpHistoryShowDialog,
};
// clang-format on

// Whether a name (an active list's, a window's) is this key, without regard to case.
inline bool is(const QString &name, Key key)
{
    return name.compare(key, Qt::CaseInsensitive) == 0;
}

} // namespace Cmd
