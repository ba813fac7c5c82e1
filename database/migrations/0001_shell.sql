-- Application shell: configuration, operators and their rights, reports, company, months,
-- years, branches and the employee history.
-- Statements end with ";" at the end of a line. "-- @sqlite", "-- @postgres" and "-- @both"
-- choose the engines of the statements that follow. Type tokens: see Dialect::expandDdl.

CREATE TABLE Config (
    ID {int} PRIMARY KEY,
    SvrDate {date},
    RptPath {text},
    Application {blob},
    USRate {real} NOT NULL DEFAULT 1
);
INSERT INTO Config (ID, RptPath, USRate) VALUES (1, '', 1);

CREATE TABLE {q:User} (
    ID {pk},
    Name {text} NOT NULL,
    Pass {text} NOT NULL,
    IsAdmin {smallint} NOT NULL DEFAULT 0,
    LanguageID {smallint} NOT NULL DEFAULT 1,
    Active {smallint} NOT NULL DEFAULT 0,
    AtPC {text} NOT NULL DEFAULT '',
    PCIP {text} NOT NULL DEFAULT ''
);

CREATE TABLE Operations (
    ID {int} PRIMARY KEY,
    Name {text} NOT NULL
);

CREATE TABLE User_Operation (
    UserID {int} NOT NULL REFERENCES {q:User}(ID) ON DELETE CASCADE,
    OperationID {int} NOT NULL REFERENCES Operations(ID),
    PRIMARY KEY (UserID, OperationID)
);

CREATE TABLE Ponto (
    ID {pk},
    Name {text} NOT NULL,
    IsHeadOffice {smallint} NOT NULL DEFAULT 0
);

CREATE TABLE User_Ponto (
    UserID {int} NOT NULL REFERENCES {q:User}(ID) ON DELETE CASCADE,
    PontoID {int} NOT NULL REFERENCES Ponto(ID) ON DELETE CASCADE,
    PRIMARY KEY (UserID, PontoID)
);

CREATE TABLE Reports (
    ID {pk},
    Name {text} NOT NULL,
    InitialName {text} NOT NULL,
    Note {text},
    Data {blob}
);
CREATE UNIQUE INDEX UX_Reports_Name ON Reports (Name);

CREATE TABLE User_Report (
    UserID {int} NOT NULL REFERENCES {q:User}(ID) ON DELETE CASCADE,
    RportID {int} NOT NULL REFERENCES Reports(ID) ON DELETE CASCADE,
    PRIMARY KEY (UserID, RportID)
);

CREATE TABLE Company (
    ID {int} PRIMARY KEY,
    Name {text} NOT NULL DEFAULT '',
    Suffix {text} NOT NULL DEFAULT '',
    Tel1 {text} NOT NULL DEFAULT '',
    Tel2 {text} NOT NULL DEFAULT '',
    Fax1 {text} NOT NULL DEFAULT '',
    Fax2 {text} NOT NULL DEFAULT '',
    EMail {text} NOT NULL DEFAULT '',
    URL {text} NOT NULL DEFAULT '',
    Address {text} NOT NULL DEFAULT '',
    Logo {blob},
    Img {blob}
);
INSERT INTO Company (ID) VALUES (1);

CREATE TABLE Month (
    ID {int} PRIMARY KEY,
    Name {text} NOT NULL
);
INSERT INTO Month (ID, Name) VALUES (1, 'Janeiro'), (2, 'Fevereiro'), (3, 'Março'), (4, 'Abril'),
    (5, 'Maio'), (6, 'Junho'), (7, 'Julho'), (8, 'Agosto'), (9, 'Setembro'), (10, 'Outubro'),
    (11, 'Novembro'), (12, 'Dezembro');

CREATE TABLE Year (
    ID {int} PRIMARY KEY,
    Name {text} NOT NULL
);
-- @sqlite
WITH RECURSIVE y(n) AS (SELECT 2000 UNION ALL SELECT n + 1 FROM y WHERE n < 2050)
INSERT INTO Year (ID, Name) SELECT n, CAST(n AS TEXT) FROM y;
-- @postgres
INSERT INTO Year (ID, Name) SELECT n, CAST(n AS TEXT) FROM generate_series(2000, 2050) AS n;
-- @both

CREATE TABLE HistoryType (
    ID {int} PRIMARY KEY,
    Name {text} NOT NULL
);

CREATE TABLE EmployeeHistory (
    ID {pk},
    EmployeeID {int} NOT NULL,
    Date {date} NOT NULL,
    HistoryTypeID {smallint},
    UserID {int},
    Note {text}
);
CREATE INDEX IX_EmployeeHistory_Employee ON EmployeeHistory (EmployeeID);

INSERT INTO Operations (ID, Name) VALUES
    (1, 'Create an employee'),
    (2, 'Edit an employee'),
    (3, 'Money columns and fields of employees, salary effect'),
    (4, 'Leave of an employee'),
    (5, 'Move employees to another branch, terminal manager'),
    (6, 'Dismiss an employee'),
    (7, 'History of an employee'),
    (8, 'Archive'),
    (9, 'Move employees to another work-time group'),
    (10, 'Reserved'),
    (11, 'Premium'),
    (12, 'Bonus'),
    (13, 'Print pass cards'),
    (14, 'Change the category of an employee'),
    (15, 'Reserved'),
    (16, 'Work-time policies manager'),
    (17, 'Debts (loans and discounts), salary effect'),
    (18, 'Branch manager'),
    (19, 'Exchange rate'),
    (20, 'Reset attendance to the schedule'),
    (21, 'Normalise attendance'),
    (22, 'Generate discounts'),
    (23, 'Attendance data: import, back-up and restore'),
    (24, 'Add a manual attendance record'),
    (25, 'Edit an attendance record'),
    (26, 'Delete attendance records'),
    (27, 'Reserved'),
    (28, 'Reserved'),
    (29, 'Reserved'),
    (30, 'Dismissed-employees browser'),
    (31, 'History browser'),
    (32, 'Transfers browser'),
    (33, 'Employee filter'),
    (34, 'Leave browser'),
    (35, 'Company information'),
    (36, 'Edit an employee marked dismissed'),
    (37, 'Delete a debt'),
    (38, 'Finance reports'),
    (39, 'Add or rename entries of lookup tables'),
    (40, 'Overtime field and clearing overtime');
