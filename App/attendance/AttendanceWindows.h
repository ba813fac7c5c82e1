#pragma once

// Registers the attendance windows and commands with the frame (WindowRegistry): the attendance
// viewer under Cmd::FrmAttendanceViewer (the TESSIP key), its reset under Cmd::AttendanceReset,
// its terminal reading under Cmd::AttendanceReadDevice, and the terminal manager under
// Cmd::TessipShowDialog.
// registerAllWindows() calls it before the login.
void registerAttendanceWindows();
