#pragma once

// Registers what only Corlanth has with the main window's registry (WindowRegistry): the subsidy
// list (Cmd::SubsidoViewerRun) and the employee list's profile, certificate and
// dismissal-simulation summary (Cmd::EmployeePrintProfile, Cmd::EmployeePrintDeclaration,
// Cmd::EmployeePrintDismissSamulationSummary). registerAllWindows() calls it before the
// login; in Pelmora the commands do nothing.
void registerEditionWindows();
