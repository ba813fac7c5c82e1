#pragma once

// The administrative and tool commands of the main window that do work of their own: back-up and
// restore of attendance records, the exchange rate, the reset of extra time, the operator's
// language, the employment trend, help, About, the contact item, and the uploads of report
// templates and program updates. Each checks the right that guards it.
namespace AdminCommands {

void BackUpRecords();
void RestoreRecords();
void ModifyExchangeRate();
void AnnulExtraTime();
void SetLanguage(int languageId); // 0 Portuguese, 1 English
void EmploymentTrend(int option); // 0 by day, 1 by month, 2 by year
void HelpTopics();
void About();
void MailTo();
void AppendReport();
void UpdateApplication();

// The maker's contact address (the contact item and About).
const char *contactAddress();

// Registers the commands under their keys (ShellCommands.h).
void registerAdminCommands();

} // namespace AdminCommands
