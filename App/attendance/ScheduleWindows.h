#pragma once

// Registers the policies manager (work-time groups, weekly schedules, holidays) and the branch
// manager with the main window, under Cmd::PolicyShowDialog and Cmd::PontoManagerShowDialog.
// registerAllWindows() calls it before the login.
void registerScheduleWindows();
