#pragma once

// Registers the attendance windows and commands with the frame (WindowRegistry): the attendance
// viewer under Cmd::FrmAttendanceViewer (the TESSIP key) and its reset under Cmd::AttendanceReset.
// Both programs call it before RunProgram.
void registerAttendanceWindows();
