-- The back-up of attendance records by period: a copy of the Attendance rows of the periods the
-- operator backed up (SP_BackUpRecords), from which SP_RestorRecords brings a period back. ID is
-- the record's key at the time of the back-up; a restored record gets a new one. The copy holds no
-- reference to Employee, so a back-up outlives changes to the employee rows it mentions.
CREATE TABLE AttendanceBackup (
    ID {int} NOT NULL,
    EmployeeID {int} NOT NULL,
    MaquinaID {int},
    Time {datetime} NOT NULL,
    UserID {int}
);
CREATE INDEX IX_AttendanceBackup_Time ON AttendanceBackup (Time);
