-- Employees and their lookup tables, families, transfers, work-time groups and schedules,
-- holidays, terminals, attendance records, monthly absence values, branch staffing limits,
-- the views VwAttendance, VwMaquina, VwSchedule, VwPontoDetail, VwTransferancia and
-- VwAbsencePerMonth, and the functions FnTimDiff, Fn_DateDiff and ActualMembers.
-- Keys are 32-bit integers. The employee number is typed by the operator (no identity).

-- Lookup tables: ID and Name. Gender, EstadoCivil, Status and ParentCompany are set up here
-- and have no writer in the programs; the others are extended from the employee editor.
CREATE TABLE Department (
    ID {pk},
    Name {text}
);

CREATE TABLE Category (
    ID {pk},
    Name {text},
    BaseSalary {money} NOT NULL DEFAULT 0
);

CREATE TABLE Status (
    ID {pk},
    Name {text}
);

CREATE TABLE {q:Group} (
    ID {pk},
    Name {text}
);

CREATE TABLE ParentCompany (
    ID {pk},
    Name {text}
);

CREATE TABLE Nationality (
    ID {pk},
    Name {text}
);

CREATE TABLE Porovincia (
    ID {pk},
    Name {text}
);

CREATE TABLE Village (
    ID {pk},
    Name {text}
);

CREATE TABLE Gender (
    ID {pk},
    Name {text}
);

CREATE TABLE EstadoCivil (
    ID {pk},
    Name {text}
);

CREATE TABLE EducationStatus (
    ID {pk},
    Name {text}
);

CREATE TABLE Profession (
    ID {pk},
    Name {text}
);

CREATE TABLE Banco (
    ID {pk},
    Name {text}
);

-- An entry's name is unique, whatever its letter case: the editor refuses a duplicate when the
-- database does. Branch names likewise.
CREATE UNIQUE INDEX UX_Department_Name ON Department (lower(Name));
CREATE UNIQUE INDEX UX_Category_Name ON Category (lower(Name));
CREATE UNIQUE INDEX UX_Status_Name ON Status (lower(Name));
CREATE UNIQUE INDEX UX_ParentCompany_Name ON ParentCompany (lower(Name));
CREATE UNIQUE INDEX UX_Nationality_Name ON Nationality (lower(Name));
CREATE UNIQUE INDEX UX_Porovincia_Name ON Porovincia (lower(Name));
CREATE UNIQUE INDEX UX_Village_Name ON Village (lower(Name));
CREATE UNIQUE INDEX UX_Gender_Name ON Gender (lower(Name));
CREATE UNIQUE INDEX UX_EstadoCivil_Name ON EstadoCivil (lower(Name));
CREATE UNIQUE INDEX UX_EducationStatus_Name ON EducationStatus (lower(Name));
CREATE UNIQUE INDEX UX_Profession_Name ON Profession (lower(Name));
CREATE UNIQUE INDEX UX_Banco_Name ON Banco (lower(Name));
CREATE UNIQUE INDEX UX_Ponto_Name ON Ponto (lower(Name));

INSERT INTO Gender (ID, Name) VALUES (1, 'Masculino'), (2, 'Feminino');
INSERT INTO EstadoCivil (ID, Name) VALUES (1, 'Solteiro(a)'), (2, 'Casado(a)'), (3, 'Divorciado(a)'),
    (4, 'Viúvo(a)'), (5, 'União de facto');
INSERT INTO Status (ID, Name) VALUES (1, 'Efectivo'), (2, 'Contratado'), (3, 'Estagiário'), (4, 'Eventual');
INSERT INTO ParentCompany (ID, Name) VALUES (1, 'Empresa principal');

-- The employees. ID is the employee number (the pass), typed when the employee is created.
-- Typed keys are declared INT, not INTEGER, so that SQLite does not make them row numbers that
-- it fills in by itself when a key is missing: both engines refuse a row without one.
CREATE TABLE Employee (
    ID INT NOT NULL PRIMARY KEY CHECK (ID > 0 AND ID <= 2147483647),
    Name {text} NOT NULL DEFAULT '',
    PontoID {int} REFERENCES Ponto(ID),
    DepartmentID {int} REFERENCES Department(ID),
    CategoryID {int} REFERENCES Category(ID),
    StatusID {int} REFERENCES Status(ID),
    GroupID {int} REFERENCES {q:Group}(ID),
    Bilhete {text} NOT NULL DEFAULT '',
    Tel1 {text},
    Tel2 {text},
    Address {text},
    Active {smallint} NOT NULL DEFAULT 1,
    Despedido {smallint} NOT NULL DEFAULT 0,
    NationalityID {int} REFERENCES Nationality(ID),
    OriginalStateID {int} REFERENCES Porovincia(ID),
    VillageID {int} REFERENCES Village(ID),
    GenderID {int} REFERENCES Gender(ID),
    EstadoCivilID {int} REFERENCES EstadoCivil(ID),
    ParentID {int} REFERENCES ParentCompany(ID),
    EducationStatusID {int} REFERENCES EducationStatus(ID),
    ProfessionID {int} REFERENCES Profession(ID),
    BancoID {int} REFERENCES Banco(ID),
    NoConta {text},
    Taxable {smallint} CHECK (Taxable IS NULL OR Taxable = 1),
    English {smallint} NOT NULL DEFAULT 0,
    Frensh {smallint} NOT NULL DEFAULT 0,
    Transport {money} NOT NULL DEFAULT 0,
    OtherBonus {money} NOT NULL DEFAULT 0,
    ExtraTime {real} NOT NULL DEFAULT 0,
    BirthDate {date},
    ApplicationDate {date},
    StartDate {date},
    EndDate {date},
    Politine {date},
    FixedNote {text},
    VarNote {text},
    ApresentatorID {int} REFERENCES Employee(ID) ON DELETE SET NULL,
    RelationShipID {int} REFERENCES Employee(ID) ON DELETE SET NULL,
    RelationshipName {text},
    applyirt {smallint} CHECK (applyirt IS NULL OR applyirt = 1),
    applyss {smallint} CHECK (applyss IS NULL OR applyss = 1),
    Img {blob}
);
CREATE INDEX IX_Employee_Ponto ON Employee (PontoID);
CREATE INDEX IX_Employee_Category ON Employee (CategoryID);
CREATE INDEX IX_Employee_Group ON Employee (GroupID);
CREATE INDEX IX_Employee_Name ON Employee (Name);

-- The children of an employee (the family control is their only writer).
CREATE TABLE Filhos (
    ID {pk},
    EmployeeID {int} NOT NULL REFERENCES Employee(ID) ON DELETE CASCADE,
    Name {text} NOT NULL,
    BirthDate {date},
    Sick {smallint} NOT NULL DEFAULT 0,
    Studying {smallint} NOT NULL DEFAULT 0,
    Working {smallint} NOT NULL DEFAULT 0,
    Beneficiary {smallint} NOT NULL DEFAULT 0,
    Note {text} DEFAULT ''
);
CREATE INDEX IX_Filhos_Employee ON Filhos (EmployeeID);

-- One row per employee moved from one branch to another.
CREATE TABLE Transferancia (
    ID {pk},
    EmpID {int} NOT NULL REFERENCES Employee(ID),
    Date {date} NOT NULL,
    FromPontoID {int} REFERENCES Ponto(ID),
    ToPontoID {int} NOT NULL REFERENCES Ponto(ID)
);
CREATE INDEX IX_Transferancia_Emp ON Transferancia (EmpID);

-- Allowed staff per branch and category.
CREATE TABLE Ponto_Category (
    PontoID {int} NOT NULL REFERENCES Ponto(ID) ON DELETE CASCADE,
    CategoryID {int} NOT NULL REFERENCES Category(ID) ON DELETE CASCADE,
    MaxAllowed {int} NOT NULL DEFAULT 0,
    PRIMARY KEY (PontoID, CategoryID)
);

-- The weekly schedule of each work-time group: seven rows, DayID 1 = Sunday ... 7 = Saturday.
-- Times are text "HH:mm"; WorkingTimes holds the required hours of the day.
CREATE TABLE Schedule (
    ID {pk},
    GroupID {int} NOT NULL REFERENCES {q:Group}(ID) ON DELETE CASCADE,
    DayID {smallint} NOT NULL CHECK (DayID BETWEEN 1 AND 7),
    In1 {text},
    Out1 {text},
    In2 {text},
    Out2 {text},
    Periodo {smallint} NOT NULL DEFAULT 0 CHECK (Periodo BETWEEN 0 AND 2),
    WorkingTimes {real} NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX UX_Schedule_GroupDay ON Schedule (GroupID, DayID);

-- Days on which nobody is expected at work.
CREATE TABLE Holiday (
    ID {pk},
    Date {date} NOT NULL,
    Note {text}
);
CREATE INDEX IX_Holiday_Date ON Holiday (Date);

-- The fingerprint terminals. ID is the machine number, typed by the operator.
CREATE TABLE Maquina (
    ID INT NOT NULL PRIMARY KEY CHECK (ID > 0 AND ID <= 2147483647),
    PontoID {int} NOT NULL REFERENCES Ponto(ID),
    IP {text} NOT NULL,
    Note {text} NOT NULL DEFAULT ''
);

-- Attendance records: one employee at one instant, taken by a terminal (MaquinaID) or typed by
-- an operator (MaquinaID NULL). MaquinaID keeps the number the terminal had when it took the
-- record, so it is not tied to Maquina: renumbering a terminal leaves old records alone.
-- The unique index serves the reads by employee and time, and stops the same terminal record
-- from being stored twice (typed records, with MaquinaID NULL, are not held to it).
CREATE TABLE Attendance (
    ID {pk},
    EmployeeID {int} NOT NULL CONSTRAINT FK_Attendance_Employee REFERENCES Employee(ID),
    MaquinaID {int},
    Time {datetime} NOT NULL,
    UserID {int}
);
CREATE UNIQUE INDEX UX_Attendance_EmployeeTime ON Attendance (EmployeeID, Time, MaquinaID);

-- Monthly absence values (hours, negative when hours are missing) read by the salary run.
CREATE TABLE Absence (
    EmployeeID {int} NOT NULL REFERENCES Employee(ID),
    MonthID {int} NOT NULL REFERENCES Month(ID),
    YearID {int} NOT NULL REFERENCES Year(ID),
    Valor {real} NOT NULL DEFAULT 0,
    PRIMARY KEY (EmployeeID, YearID, MonthID)
);

-- Views. VwTmp reads the connection's own TmpRecord and is therefore created beside it, as a
-- temporary view, by the data layer (Db::Scratch).

-- Attendance records with employee, branch, category, terminal and operator names. Note names
-- the terminal: its description, else its address, else its number; NULL for typed records.
CREATE VIEW VwAttendance AS
SELECT a.ID, a.EmployeeID, e.Name, e.PontoID, p.Name AS Ponto, e.CategoryID, c.Name AS Category,
       e.DepartmentID, a.MaquinaID, a.UserID, u.Name AS UserName,
       CASE WHEN a.MaquinaID IS NULL THEN NULL
            ELSE COALESCE(NULLIF(m.Note, ''), NULLIF(m.IP, ''), 'Maquina ' || CAST(a.MaquinaID AS {text})) END AS Note,
       a.Time
FROM Attendance a
JOIN Employee e ON e.ID = a.EmployeeID
LEFT JOIN Ponto p ON p.ID = e.PontoID
LEFT JOIN Category c ON c.ID = e.CategoryID
LEFT JOIN Maquina m ON m.ID = a.MaquinaID
LEFT JOIN {q:User} u ON u.ID = a.UserID;

-- Terminals with their branch names.
CREATE VIEW VwMaquina AS
SELECT m.ID, m.IP, m.PontoID, p.Name AS PontoName, m.Note
FROM Maquina m
LEFT JOIN Ponto p ON p.ID = m.PontoID;

-- Schedule rows with the name of the day and of the group.
CREATE VIEW VwSchedule AS
SELECT s.ID, s.GroupID, g.Name AS GroupName, s.DayID,
       CASE s.DayID WHEN 1 THEN 'Sunday' WHEN 2 THEN 'Monday' WHEN 3 THEN 'Tuesday' WHEN 4 THEN 'Wednesday'
                    WHEN 5 THEN 'Thursday' WHEN 6 THEN 'Friday' WHEN 7 THEN 'Saturday' END AS Day,
       s.Periodo, s.In1, s.Out1, s.In2, s.Out2, s.WorkingTimes
FROM Schedule s
JOIN {q:Group} g ON g.ID = s.GroupID;

-- One row per branch and category: the allowed staff (NULL when none was set), the actual staff
-- (active employees not dismissed) and diff, the allowed (0 when none was set) less the actual.
CREATE VIEW VwPontoDetail AS
SELECT p.ID, p.Name AS Ponto, p.IsHeadOffice, c.ID AS CategoryID, c.Name AS Category,
       pc.MaxAllowed,
       COALESCE(n.Members, 0) AS ActualMembers,
       COALESCE(pc.MaxAllowed, 0) - COALESCE(n.Members, 0) AS diff
FROM Ponto p
CROSS JOIN Category c
LEFT JOIN Ponto_Category pc ON pc.PontoID = p.ID AND pc.CategoryID = c.ID
LEFT JOIN (SELECT PontoID, CategoryID, CAST(COUNT(*) AS {int}) AS Members
           FROM Employee WHERE Active = 1 AND Despedido = 0
           GROUP BY PontoID, CategoryID) n ON n.PontoID = p.ID AND n.CategoryID = c.ID;

-- Transfers with the employee's name and both branch names.
CREATE VIEW VwTransferancia AS
SELECT t.ID, t.Date AS TransDate, t.EmpID, e.Name, t.FromPontoID, pf.Name AS FromPontoName,
       t.ToPontoID, pt.Name AS ToPontoName, e.CategoryID, c.Name AS Category,
       e.DepartmentID, d.Name AS Department, e.Bilhete
FROM Transferancia t
LEFT JOIN Employee e ON e.ID = t.EmpID
LEFT JOIN Ponto pf ON pf.ID = t.FromPontoID
LEFT JOIN Ponto pt ON pt.ID = t.ToPontoID
LEFT JOIN Category c ON c.ID = e.CategoryID
LEFT JOIN Department d ON d.ID = e.DepartmentID;

-- Monthly absence values with the employee, branch, category and month names.
CREATE VIEW VwAbsencePerMonth AS
SELECT a.EmployeeID, e.Name, e.PontoID, p.Name AS Ponto, e.CategoryID, c.Name AS Category,
       a.MonthID, mo.Name AS MonthName, a.YearID, a.Valor
FROM Absence a
JOIN Employee e ON e.ID = a.EmployeeID
LEFT JOIN Ponto p ON p.ID = e.PontoID
LEFT JOIN Category c ON c.ID = e.CategoryID
LEFT JOIN Month mo ON mo.ID = a.MonthID;

-- Functions. On SQLite the data layer registers the same functions on every connection.
-- @postgres
SELECT setval(pg_get_serial_sequence('gender', 'id'), (SELECT MAX(ID) FROM Gender));
SELECT setval(pg_get_serial_sequence('estadocivil', 'id'), (SELECT MAX(ID) FROM EstadoCivil));
SELECT setval(pg_get_serial_sequence('status', 'id'), (SELECT MAX(ID) FROM Status));
SELECT setval(pg_get_serial_sequence('parentcompany', 'id'), (SELECT MAX(ID) FROM ParentCompany));

-- Minutes of a time of day given as text "H:mm", "HH:mm" or "HH:mm:ss" (a leading date
-- "yyyy-mm-dd " is ignored); NULL when the text is no such time.
CREATE FUNCTION Fn_TimeOfDayMinutes(t text) RETURNS double precision LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    m text[];
    h integer;
    mi integer;
    s integer;
BEGIN
    IF t IS NULL THEN
        RETURN NULL;
    END IF;
    m := regexp_match(btrim(t), '^(?:[0-9]{4}-[0-9]{2}-[0-9]{2}[ T])?([0-9]{1,2}):([0-9]{2})(?::([0-9]{2})(?:\.[0-9]+)?)?$');
    IF m IS NULL THEN
        RETURN NULL;
    END IF;
    h := m[1]::integer;
    mi := m[2]::integer;
    s := COALESCE(m[3], '0')::integer;
    IF h > 23 OR mi > 59 OR s > 59 THEN
        RETURN NULL;
    END IF;
    RETURN h * 60 + mi + s / 60.0;
END
$$;

-- Minutes from the first time of day to the second (negative when the second is earlier);
-- NULL when either is NULL or not a time.
CREATE FUNCTION FnTimDiff(a text, b text) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$
SELECT Fn_TimeOfDayMinutes(b) - Fn_TimeOfDayMinutes(a)
$$;

-- The span from d to asof counted in whole years ('Y'), whole months ('M') or days ('D');
-- negative when d is later than asof. A month is complete on the same day of a later month, or
-- on the last day of a month too short to have that day. NULL for a NULL argument or another unit.
CREATE FUNCTION Fn_DateDiff(d date, unit text, asof date) RETURNS integer LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    u text;
    lo date;
    hi date;
    sgn integer := 1;
    nm integer;
BEGIN
    IF d IS NULL OR unit IS NULL OR asof IS NULL THEN
        RETURN NULL;
    END IF;
    u := upper(btrim(unit));
    IF u = 'D' THEN
        RETURN asof - d;
    END IF;
    IF u <> 'Y' AND u <> 'M' THEN
        RETURN NULL;
    END IF;
    IF asof >= d THEN
        lo := d;
        hi := asof;
    ELSE
        lo := asof;
        hi := d;
        sgn := -1;
    END IF;
    nm := (EXTRACT(YEAR FROM hi)::integer - EXTRACT(YEAR FROM lo)::integer) * 12
              + EXTRACT(MONTH FROM hi)::integer - EXTRACT(MONTH FROM lo)::integer;
    IF CAST(lo + make_interval(months => nm) AS date) > hi THEN
        nm := nm - 1;
    END IF;
    IF u = 'Y' THEN
        RETURN sgn * (nm / 12);
    END IF;
    RETURN sgn * nm;
END
$$;

-- The span from d to today.
CREATE FUNCTION Fn_DateDiff(d date, unit text) RETURNS integer LANGUAGE sql STABLE AS $$
SELECT Fn_DateDiff(d, unit, CURRENT_DATE)
$$;

-- The branch's active, not dismissed employees of the category.
CREATE FUNCTION ActualMembers(ponto integer, category integer) RETURNS integer LANGUAGE sql STABLE AS $$
SELECT CAST(COUNT(*) AS integer) FROM Employee
WHERE PontoID = $1 AND CategoryID = $2 AND Active = 1 AND Despedido = 0
$$;
-- @both
