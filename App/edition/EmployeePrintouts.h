#pragma once

#include <QDate>
#include <QList>
#include <functional>
#include <optional>

// Corlanth's three printouts of the employee list, through the report runner.
namespace EmployeePrintouts {

// "Profile.fr3" over the Vw_Emp_Pass rows of the employees. An empty selection only shows
// "Por favor, selecione pelo menos um empregado.".
void PrintProfile(const QList<int> &employeeIds);

// "CERTIFICADO DE TRABALHO.fr3" over the VwEmp rows of the employees, each with its ID also as
// EmployeeID (the certificate's field). An empty selection is refused as PrintProfile refuses it.
void PrintDeclaration(const QList<int> &employeeIds);

// The dismissal-simulation summary, for administrators only ("Acesso negado"): asks for branches
// and a date (a cancel of either ends it silently), simulates a dismissal on that date of every
// employee of those branches (and of the operator's) who is not dismissed, and prints
// "Resumo_Deminisacao.fr3": one row per branch name with FromDate (the date), ToDate (NULL),
// Ponto, Count and Dismission_Amount. A failed simulation shows "Não é possível gerar dados
// solicitados." and prints nothing.
void PrintDismissSamulationSummary();

// How the summary asks for its date: the shared FrmSelectDate_B unless a test sets an answer
// (nothing: cancelled). An empty function restores the dialog.
void setDateQuestion(std::function<std::optional<QDate>()> question);

} // namespace EmployeePrintouts
