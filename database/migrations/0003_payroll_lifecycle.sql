-- Payroll, employee lifecycle and Corlanth: payroll settings, tax brackets, bonuses, premiums,
-- debts with their instalments, branch sales, salaries, dismissals, category changes, leave,
-- subsidies, the history types these write, and the views the windows and reports read.
-- Statements end with ";" at the end of a line. "-- @sqlite", "-- @postgres" and "-- @both"
-- choose the engines of the statements that follow. Type tokens: see Dialect::expandDdl.

-- Payroll settings of the one Config row: the base of the income tax and of the social
-- security ('B' the base salary, anything else the total salary) and the family allowance
-- per child (0: no family allowance).
ALTER TABLE Config ADD COLUMN IRT {text} DEFAULT 'T';
ALTER TABLE Config ADD COLUMN SS {text} DEFAULT 'T';
ALTER TABLE Config ADD COLUMN Child {money} DEFAULT 0;

-- Income-tax brackets: the tax on a taxable amount above From and up to To is the fixed Valor
-- plus Percentage percent of what exceeds From.
CREATE TABLE IRT (
    ID {pk},
    {q:From} {money},
    {q:To} {money},
    Percentage {real},
    Valor {money}
);

-- Social-security percentage: the programs show the first row and update every row.
CREATE TABLE SS (
    ID {pk},
    Percentage {real} NOT NULL DEFAULT 0
);
INSERT INTO SS (Percentage) VALUES (3);

-- An employee's bonus for a period of months, one row per employee.
CREATE TABLE BonusHistory (
    ID {pk},
    EmployeeID {int} NOT NULL REFERENCES Employee(ID),
    Date {date},
    Value {money},
    Note {text},
    OrderOf {int} REFERENCES Employee(ID),
    UserID {int},
    StartMonthID {int} REFERENCES Month(ID),
    StartYearID {int} REFERENCES Year(ID),
    EndMonthID {int} REFERENCES Month(ID),
    EndYearID {int} REFERENCES Year(ID)
);
CREATE UNIQUE INDEX UX_BonusHistory_Employee ON BonusHistory (EmployeeID);

-- An employee's premium and whether it is active, one row per employee.
CREATE TABLE PremioHistory (
    ID {pk},
    EmployeeID {int} NOT NULL REFERENCES Employee(ID),
    Date {date},
    Value {money},
    Note {text},
    Active {smallint} NOT NULL DEFAULT 0,
    OrderOf {int} REFERENCES Employee(ID),
    UserID {int}
);
CREATE UNIQUE INDEX UX_PremioHistory_Employee ON PremioHistory (EmployeeID);

-- Kinds of debts: a loan and the two kinds of shortages the salary deducts.
CREATE TABLE FaltaType (
    ID {int} PRIMARY KEY,
    Name {text} NOT NULL
);
INSERT INTO FaltaType (ID, Name) VALUES (1, 'Empréstimo'), (2, 'Falta de produto'), (3, 'Falta de caixa');

-- Debts (loans and discounts): one header per debt ...
CREATE TABLE Falta (
    ID {pk},
    EmployeeID {int} NOT NULL REFERENCES Employee(ID),
    FaltaTypeID {int} REFERENCES FaltaType(ID),
    Valor {money},
    Date {date},
    Note {text},
    UserID {int},
    NoterID {int} REFERENCES Employee(ID),
    Periodo {real},
    DiscountStartMonthID {int} REFERENCES Month(ID)
);
CREATE INDEX IX_Falta_Employee ON Falta (EmployeeID);

-- ... and one row per monthly instalment. DueMonthID is 0 when the plan named no known month.
-- SalaryID names the salary row that deducted a paid instalment, when a salary run paid it.
CREATE TABLE FaltaDetails (
    ID {pk},
    FaltaID {int} NOT NULL REFERENCES Falta(ID) ON DELETE CASCADE,
    Seq {smallint},
    DueMonthID {int},
    DueYearID {int},
    Paid {smallint} NOT NULL DEFAULT 0,
    Valor {money},
    SalaryID {int}
);
CREATE INDEX IX_FaltaDetails_Falta ON FaltaDetails (FaltaID);
CREATE INDEX IX_FaltaDetails_Due ON FaltaDetails (DueYearID, DueMonthID);

-- A branch's sale value of a month and the percentage of it paid to its staff as bonus.
CREATE TABLE Sales (
    ID {pk},
    PontoID {int} NOT NULL REFERENCES Ponto(ID),
    YearID {int} NOT NULL REFERENCES Year(ID),
    MonthID {int} NOT NULL REFERENCES Month(ID),
    Value {money},
    Percentage {real}
);
CREATE UNIQUE INDEX UX_Sales_Branch_Month ON Sales (PontoID, YearID, MonthID);

-- One computed salary per employee and month, written by the salary run. Branch, category and
-- bank are those of the employee when the run computed the month.
CREATE TABLE Salary (
    ID {pk},
    EmployeeID {int} NOT NULL REFERENCES Employee(ID),
    MonthID {int} NOT NULL REFERENCES Month(ID),
    YearID {int} NOT NULL REFERENCES Year(ID),
    PontoID {int} REFERENCES Ponto(ID),
    CategoryID {int} REFERENCES Category(ID),
    BancoID {int} REFERENCES Banco(ID),
    NoConta {text},
    Base {money} DEFAULT 0,
    Subido {money} DEFAULT 0,
    Bonus {money} DEFAULT 0,
    Premio {money} DEFAULT 0,
    Transport {money} DEFAULT 0,
    OtherBonus {money} DEFAULT 0,
    ExtraTime {money} DEFAULT 0,
    Children {int} DEFAULT 0,
    Family {money} DEFAULT 0,
    Gross {money} DEFAULT 0,
    IRT {money} DEFAULT 0,
    SS {money} DEFAULT 0,
    FaltaP {money} DEFAULT 0,
    FaltaC {money} DEFAULT 0,
    Absence {money} DEFAULT 0,
    Emprestimo {money} DEFAULT 0,
    NetUSD {money} DEFAULT 0,
    UserID {int},
    GeneratedAt {datetime}
);
CREATE UNIQUE INDEX UX_Salary_Employee_Month ON Salary (EmployeeID, YearID, MonthID);
CREATE INDEX IX_Salary_Month_Branch ON Salary (YearID, MonthID, PontoID);

-- Dismissals: who was dismissed, when, on which legal ground and by whose order.
CREATE TABLE Despedidos (
    ID {pk},
    EmployeeID {int} NOT NULL REFERENCES Employee(ID),
    Date {date},
    ByAdminID {int} REFERENCES Employee(ID),
    Law {text},
    Note {text},
    UserID {int}
);
CREATE INDEX IX_Despedidos_Employee ON Despedidos (EmployeeID);

-- Category changes: the employee's branch and category before, the new category and who
-- ordered it.
CREATE TABLE ModarCategoria (
    ID {pk},
    Date {date},
    EmployeeID {int} NOT NULL REFERENCES Employee(ID),
    PontoID {int} REFERENCES Ponto(ID),
    FromCategoryID {int} REFERENCES Category(ID),
    ToCategoryID {int} REFERENCES Category(ID),
    OrderOf {int} REFERENCES Employee(ID),
    Note {text}
);
CREATE INDEX IX_ModarCategoria_Employee ON ModarCategoria (EmployeeID);

-- Kinds of leave; the documents and history entries of the programs follow these numbers.
CREATE TABLE FeriaType (
    ID {int} PRIMARY KEY,
    Name {text} NOT NULL
);
INSERT INTO FeriaType (ID, Name) VALUES (1, 'Despensa'), (2, 'Férias'), (3, 'Licença médica'), (4, 'Declaração'),
    (5, 'Certificado de trabalho');

-- Leave: one row per period of absence, Done = 1 when justified.
CREATE TABLE Ferias (
    ID {pk},
    EmployeeID {int} NOT NULL REFERENCES Employee(ID),
    FeriaTypeID {int} REFERENCES FeriaType(ID),
    FromDate {datetime},
    ToDate {datetime},
    Days {real},
    Note {text},
    UserID {int},
    Done {smallint} NOT NULL DEFAULT 0
);
CREATE INDEX IX_Ferias_Employee ON Ferias (EmployeeID);

-- Holiday ('FERIA') and Christmas ('NATAL') subsidies per employee and month.
CREATE TABLE Subsido (
    ID {pk},
    EmpID {int} NOT NULL REFERENCES Employee(ID),
    MonthID {int} REFERENCES Month(ID),
    YearID {int} REFERENCES Year(ID),
    Amount {money},
    Type {text}
);
CREATE INDEX IX_Subsido_Employee ON Subsido (EmpID);

-- Shapes of two result tables of the database's procedures: the dismissal simulation (per
-- employee, what a dismissal on SimulationDate would cost) and the printed list of dismissals.
-- The procedures fill a temporary table of the same name on their own connection, which hides
-- these empty tables from that connection only.
CREATE TABLE Tmp_Dismission_Simulation (
    PontoID {int},
    Ponto {text},
    Pass {int},
    Name {text},
    CategoryID {int},
    Category {text},
    StartDate {date},
    SimulationDate {date},
    Years {int},
    Months {int},
    Days {int},
    BaseSalary {money},
    Total {money}
);

CREATE TABLE Tmp_Demitidos_Data (
    ID {int},
    EmployeeID {int},
    Name {text},
    PontoID {int},
    Ponto {text},
    Category {text},
    Date {date},
    Law {text},
    Note {text},
    ByAdminName {text}
);

-- The history types that the programs write.
INSERT INTO HistoryType (ID, Name) VALUES
    (4, 'Bónus, prémio ou dívida apagada'),
    (5, 'Transferência'),
    (6, 'Mudança de categoria'),
    (9, 'Falta de produto'),
    (10, 'Falta de caixa'),
    (11, 'Empréstimo'),
    (14, 'Licença médica'),
    (15, 'Férias'),
    (16, 'Despensa'),
    (19, 'Despedimento'),
    (21, 'Voltar ao trabalho');

-- Helper functions of the views (registered on every SQLite connection by the data layer):
-- fn_MonthIndex(date) = year * 12 + month, so that month periods compare as numbers;
-- fn_MonthStart(year, month) = the first day of that month, NULL for a month outside 1 to 12;
-- fn_Emp_Base_2(employee) = the employee's base salary (that of the category, 0 without one),
-- NULL for an employee number that does not exist.
-- @postgres
CREATE OR REPLACE FUNCTION fn_MonthIndex(d date) RETURNS integer AS $$
    SELECT CAST(EXTRACT(YEAR FROM d) AS integer) * 12 + CAST(EXTRACT(MONTH FROM d) AS integer)
$$ LANGUAGE sql IMMUTABLE;
CREATE OR REPLACE FUNCTION fn_MonthStart(y integer, m integer) RETURNS date AS $$
    SELECT make_date(y, m, 1) WHERE m BETWEEN 1 AND 12 AND y BETWEEN 1 AND 9999
$$ LANGUAGE sql IMMUTABLE;
CREATE OR REPLACE FUNCTION fn_Emp_Base_2(p_employee numeric) RETURNS numeric AS $$
    SELECT CAST(COALESCE(c.BaseSalary, 0) AS numeric) FROM Employee e LEFT JOIN Category c ON c.ID = e.CategoryID
    WHERE e.ID = CAST(p_employee AS integer)
$$ LANGUAGE sql STABLE;
-- @both

-- Employees with the names of their lookups, their base salary, their current premium (when
-- active), their bonus (when its period covers the work month) and their outstanding debt
-- (debts less the instalments paid). The photo is left out: Vw_Emp_Pass carries it.
CREATE VIEW VwEmp AS
SELECT e.ID, e.Name, e.PontoID, p.Name AS Ponto, e.DepartmentID, d.Name AS Department,
    e.CategoryID, c.Name AS Category, c.Name AS CategoryName, COALESCE(c.BaseSalary, 0) AS BaseSalary,
    e.StatusID, st.Name AS Status, e.GroupID, g.Name AS GroupName,
    e.Bilhete, e.Tel1, e.Tel2, e.Address, e.Active, e.Despedido,
    e.NationalityID, n.Name AS Nationality, e.OriginalStateID, pv.Name AS Porovincia,
    e.VillageID, v.Name AS Village, e.GenderID, ge.Name AS Gender,
    e.EstadoCivilID, ec.Name AS EstadoCivil, e.ParentID, pc.Name AS ParentCompany,
    e.EducationStatusID, ed.Name AS EducationStatus, e.ProfessionID, pf.Name AS Profession,
    e.BancoID, b.Name AS Banco, e.NoConta, e.Taxable, e.English, e.Frensh,
    e.Transport, e.ExtraTime, e.OtherBonus,
    e.BirthDate, e.ApplicationDate, e.StartDate, e.Politine, e.EndDate, e.applyirt, e.applyss,
    e.FixedNote, e.VarNote,
    e.ApresentatorID, ap.Name AS Apresentator,
    e.RelationShipID, e.RelationshipName,
    NULLIF(e.RelationShipID, 0) AS WorkRelationID, sp.Name AS WorkRelationName, e.RelationshipName AS OutWorkRelationName,
    CASE WHEN ph.Active <> 0 THEN ph.Value ELSE 0 END AS Premio,
    CASE WHEN bh.StartYearID * 12 + bh.StartMonthID <= wm.WorkMonth AND wm.WorkMonth <= bh.EndYearID * 12 + bh.EndMonthID
         THEN bh.Value ELSE 0 END AS Bonus,
    COALESCE((SELECT ROUND(SUM(f.Valor - COALESCE((SELECT SUM(fd.Valor) FROM FaltaDetails fd
                                                   WHERE fd.FaltaID = f.ID AND fd.Paid = 1), 0)), 2)
              FROM Falta f WHERE f.EmployeeID = e.ID), 0) AS DebitValue
FROM Employee e
CROSS JOIN (SELECT fn_MonthIndex(COALESCE(MAX(SvrDate), CURRENT_DATE)) AS WorkMonth FROM Config) wm
LEFT JOIN Ponto p ON p.ID = e.PontoID
LEFT JOIN Department d ON d.ID = e.DepartmentID
LEFT JOIN Category c ON c.ID = e.CategoryID
LEFT JOIN Status st ON st.ID = e.StatusID
LEFT JOIN {q:Group} g ON g.ID = e.GroupID
LEFT JOIN Nationality n ON n.ID = e.NationalityID
LEFT JOIN Porovincia pv ON pv.ID = e.OriginalStateID
LEFT JOIN Village v ON v.ID = e.VillageID
LEFT JOIN Gender ge ON ge.ID = e.GenderID
LEFT JOIN EstadoCivil ec ON ec.ID = e.EstadoCivilID
LEFT JOIN ParentCompany pc ON pc.ID = e.ParentID
LEFT JOIN EducationStatus ed ON ed.ID = e.EducationStatusID
LEFT JOIN Profession pf ON pf.ID = e.ProfessionID
LEFT JOIN Banco b ON b.ID = e.BancoID
LEFT JOIN Employee ap ON ap.ID = e.ApresentatorID
LEFT JOIN Employee sp ON sp.ID = NULLIF(e.RelationShipID, 0)
LEFT JOIN PremioHistory ph ON ph.EmployeeID = e.ID
LEFT JOIN BonusHistory bh ON bh.EmployeeID = e.ID;

-- The employee as a pass card and a profile print him: identity, post and photo.
CREATE VIEW Vw_Emp_Pass AS
SELECT e.ID, e.Name, e.PontoID, p.Name AS Ponto, c.Name AS Category, d.Name AS Department,
    pf.Name AS Profession, ge.Name AS Gender, n.Name AS Nationality, ec.Name AS EstadoCivil,
    e.Bilhete, e.Tel1, e.Tel2, e.Address, e.BirthDate, e.StartDate, e.Active, e.Despedido, e.Img
FROM Employee e
LEFT JOIN Ponto p ON p.ID = e.PontoID
LEFT JOIN Category c ON c.ID = e.CategoryID
LEFT JOIN Department d ON d.ID = e.DepartmentID
LEFT JOIN Profession pf ON pf.ID = e.ProfessionID
LEFT JOIN Gender ge ON ge.ID = e.GenderID
LEFT JOIN Nationality n ON n.ID = e.NationalityID
LEFT JOIN EstadoCivil ec ON ec.ID = e.EstadoCivilID;

-- Salaries with their names; the branch, category and bank are those of the run.
CREATE VIEW VwSalary AS
SELECT s.ID, s.EmployeeID, e.Name, e.Bilhete, s.PontoID, p.Name AS Ponto, s.CategoryID, c.Name AS Category,
    d.Name AS Department, s.MonthID, m.Name AS Month, s.YearID,
    s.Base, s.Subido, s.Bonus, s.Premio, s.Transport, s.OtherBonus, s.ExtraTime, s.Children, s.Family, s.Gross,
    s.IRT, s.SS, s.FaltaP, s.FaltaC, s.Absence, s.Emprestimo, s.NetUSD AS NETUSD,
    COALESCE(s.BancoID, 0) AS BancoID, b.Name AS Banco, s.NoConta
FROM Salary s
LEFT JOIN Employee e ON e.ID = s.EmployeeID
LEFT JOIN Ponto p ON p.ID = s.PontoID
LEFT JOIN Category c ON c.ID = s.CategoryID
LEFT JOIN Department d ON d.ID = e.DepartmentID
LEFT JOIN Month m ON m.ID = s.MonthID
LEFT JOIN Banco b ON b.ID = s.BancoID;

-- Salary totals per branch and month.
CREATE VIEW VwSalarySummary AS
SELECT s.PontoID, p.Name AS Ponto, s.MonthID, m.Name AS Month, s.YearID, COUNT(*) AS Employees,
    SUM(s.Base) AS Base, SUM(s.Subido) AS Subido, SUM(s.Bonus) AS Bonus, SUM(s.Premio) AS Premio,
    SUM(s.Transport) AS Transport, SUM(s.Family) AS Family, SUM(s.Gross) AS Gross,
    SUM(s.IRT) AS IRT, SUM(s.SS) AS SS, SUM(s.FaltaP) AS FaltaP, SUM(s.FaltaC) AS FaltaC,
    SUM(s.Absence) AS Absence, SUM(s.Emprestimo) AS Emprestimo, SUM(s.NetUSD) AS NETUSD
FROM Salary s
LEFT JOIN Ponto p ON p.ID = s.PontoID
LEFT JOIN Month m ON m.ID = s.MonthID
GROUP BY s.PontoID, p.Name, s.MonthID, m.Name, s.YearID;

-- Salary totals per category and month, over all branches.
CREATE VIEW VwSalaryPerCategorySummary AS
SELECT s.CategoryID, c.Name AS Category, s.MonthID, m.Name AS Month, s.YearID, COUNT(*) AS Employees,
    SUM(s.Base) AS Base, SUM(s.Subido) AS Subido, SUM(s.Bonus) AS Bonus, SUM(s.Premio) AS Premio,
    SUM(s.Transport) AS Transport, SUM(s.Family) AS Family, SUM(s.Gross) AS Gross,
    SUM(s.IRT) AS IRT, SUM(s.SS) AS SS, SUM(s.FaltaP) AS FaltaP, SUM(s.FaltaC) AS FaltaC,
    SUM(s.Absence) AS Absence, SUM(s.Emprestimo) AS Emprestimo, SUM(s.NetUSD) AS NETUSD
FROM Salary s
LEFT JOIN Category c ON c.ID = s.CategoryID
LEFT JOIN Month m ON m.ID = s.MonthID
GROUP BY s.CategoryID, c.Name, s.MonthID, m.Name, s.YearID;

-- Each employee's share of the branch's sales bonus of a month: the bonus amount (sale value
-- times percentage) divided among the branch's salaries of that month in proportion to their
-- net pay.
CREATE VIEW VwBonusOfSale AS
SELECT s.ID, s.EmployeeID, e.Name, s.CategoryID, c.Name AS Category, s.PontoID, p.Name AS Ponto,
    s.MonthID, m.Name AS Month, s.YearID, s.NetUSD AS NetUSD, t.Total AS TotalSalary,
    COALESCE(sa.Value, 0) AS SaleValue, COALESCE(sa.Percentage, 0) AS Percentage,
    COALESCE(ROUND(CAST(sa.Value * sa.Percentage / 100 AS NUMERIC), 2), 0) AS SaleBonus,
    COALESCE(CASE WHEN t.Total <> 0
        THEN ROUND(CAST(sa.Value * sa.Percentage / 100 * COALESCE(s.NetUSD, 0) / t.Total AS NUMERIC), 2) END, 0) AS Bonus
FROM Salary s
JOIN (SELECT PontoID, YearID, MonthID, SUM(NetUSD) AS Total FROM Salary GROUP BY PontoID, YearID, MonthID) t
    ON t.PontoID = s.PontoID AND t.YearID = s.YearID AND t.MonthID = s.MonthID
LEFT JOIN Sales sa ON sa.PontoID = s.PontoID AND sa.YearID = s.YearID AND sa.MonthID = s.MonthID
LEFT JOIN Employee e ON e.ID = s.EmployeeID
LEFT JOIN Category c ON c.ID = s.CategoryID
LEFT JOIN Ponto p ON p.ID = s.PontoID
LEFT JOIN Month m ON m.ID = s.MonthID;

-- Bonuses and premiums with the name of the employee who ordered them.
CREATE VIEW VwBonusHistory AS
SELECT h.ID, h.EmployeeID, e.Name, h.Date, h.Value, h.Note, h.OrderOf AS OwnerID, o.Name AS OwnerName,
    h.StartMonthID, h.StartYearID, h.EndMonthID, h.EndYearID, sm.Name AS StartMonth, em.Name AS EndMonth, h.UserID
FROM BonusHistory h
LEFT JOIN Employee e ON e.ID = h.EmployeeID
LEFT JOIN Employee o ON o.ID = h.OrderOf
LEFT JOIN Month sm ON sm.ID = h.StartMonthID
LEFT JOIN Month em ON em.ID = h.EndMonthID;

CREATE VIEW VwPremioHistory AS
SELECT h.ID, h.EmployeeID, e.Name, h.Date, h.Value, h.Active, h.Note, h.OrderOf AS OwnerID, o.Name AS OwnerName, h.UserID
FROM PremioHistory h
LEFT JOIN Employee e ON e.ID = h.EmployeeID
LEFT JOIN Employee o ON o.ID = h.OrderOf;

-- Debts with their type, the authoriser's name and what has been paid (NULL while nothing is).
CREATE VIEW VwFalta AS
SELECT f.ID, f.EmployeeID, e.Name, e.PontoID, p.Name AS Ponto, f.Date, f.FaltaTypeID, t.Name AS Type,
    f.Valor, f.Periodo, f.Note, f.NoterID, nt.Name AS NoterName, f.DiscountStartMonthID, sm.Name AS StartMonth,
    (SELECT SUM(fd.Valor) FROM FaltaDetails fd WHERE fd.FaltaID = f.ID AND fd.Paid = 1) AS PaidValue,
    f.Valor - COALESCE((SELECT SUM(fd.Valor) FROM FaltaDetails fd WHERE fd.FaltaID = f.ID AND fd.Paid = 1), 0) AS Rest,
    f.UserID
FROM Falta f
LEFT JOIN Employee e ON e.ID = f.EmployeeID
LEFT JOIN Ponto p ON p.ID = e.PontoID
LEFT JOIN FaltaType t ON t.ID = f.FaltaTypeID
LEFT JOIN Employee nt ON nt.ID = f.NoterID
LEFT JOIN Month sm ON sm.ID = f.DiscountStartMonthID;

-- Instalments with their debt, as the debit note prints them.
CREATE VIEW VwFaltaDetail AS
SELECT fd.ID, fd.FaltaID, fd.Seq, fd.DueMonthID, m.Name AS Month, fd.DueYearID,
    fn_MonthStart(fd.DueYearID, fd.DueMonthID) AS DueDate, fd.Valor, fd.Paid,
    f.EmployeeID, e.Name, p.Name AS Ponto, c.Name AS Category, f.FaltaTypeID, t.Name AS Type,
    f.Date, f.Valor AS FaltaValor, f.Periodo, f.Note, f.NoterID, nt.Name AS NoterName
FROM FaltaDetails fd
JOIN Falta f ON f.ID = fd.FaltaID
LEFT JOIN Month m ON m.ID = fd.DueMonthID
LEFT JOIN Employee e ON e.ID = f.EmployeeID
LEFT JOIN Ponto p ON p.ID = e.PontoID
LEFT JOIN Category c ON c.ID = e.CategoryID
LEFT JOIN FaltaType t ON t.ID = f.FaltaTypeID
LEFT JOIN Employee nt ON nt.ID = f.NoterID;

-- Unpaid instalments, one row each, dated on the first day of the month they fall due in.
CREATE VIEW VwEmployeesWithPendingLoan_B AS
SELECT e.ID, e.Name, e.PontoID, p.Name AS Ponto, e.CategoryID, c.Name AS CategoryName,
    f.ID AS FaltaID, f.FaltaTypeID, t.Name AS FaltaTypeName, f.Valor AS FaltaValor,
    fd.ID AS FaltaDetailID, fd.Seq, fd.DueMonthID, m.Name AS DueMonth, fd.DueYearID,
    fd.Valor AS PortionAmount, fn_MonthStart(fd.DueYearID, fd.DueMonthID) AS Date
FROM FaltaDetails fd
JOIN Falta f ON f.ID = fd.FaltaID
JOIN Employee e ON e.ID = f.EmployeeID
LEFT JOIN Ponto p ON p.ID = e.PontoID
LEFT JOIN Category c ON c.ID = e.CategoryID
LEFT JOIN FaltaType t ON t.ID = f.FaltaTypeID
LEFT JOIN Month m ON m.ID = fd.DueMonthID
WHERE fd.Paid = 0;

-- Employees with unpaid instalments, one row each: how much is still to pay and over how
-- many instalments, and the first month one falls due.
CREATE VIEW VwEmployeesWithPendingLoan AS
SELECT e.ID, e.Name, e.PontoID, p.Name AS Ponto, e.CategoryID, c.Name AS CategoryName, c.Name AS Category,
    pl.PendingAmount, pl.PendingPortions, pl.FirstDueDate
FROM (SELECT f.EmployeeID, SUM(fd.Valor) AS PendingAmount, COUNT(*) AS PendingPortions,
          MIN(fn_MonthStart(fd.DueYearID, fd.DueMonthID)) AS FirstDueDate
      FROM FaltaDetails fd JOIN Falta f ON f.ID = fd.FaltaID
      WHERE fd.Paid = 0
      GROUP BY f.EmployeeID) pl
JOIN Employee e ON e.ID = pl.EmployeeID
LEFT JOIN Ponto p ON p.ID = e.PontoID
LEFT JOIN Category c ON c.ID = e.CategoryID;

-- Dismissals with the employee's name, branch and category and the name of who ordered it.
CREATE VIEW VwDespedidos AS
SELECT dp.ID, dp.EmployeeID, e.Name, e.Bilhete, e.StartDate, e.PontoID, p.Name AS Ponto, e.CategoryID, c.Name AS Category,
    dep.Name AS Department, dp.Date, dp.ByAdminID, a.Name AS ByAdminName, dp.Law, dp.Note, dp.UserID, u.Name AS UserName
FROM Despedidos dp
LEFT JOIN Employee e ON e.ID = dp.EmployeeID
LEFT JOIN Ponto p ON p.ID = e.PontoID
LEFT JOIN Category c ON c.ID = e.CategoryID
LEFT JOIN Department dep ON dep.ID = e.DepartmentID
LEFT JOIN Employee a ON a.ID = dp.ByAdminID
LEFT JOIN {q:User} u ON u.ID = dp.UserID;

-- History entries with the employee, the branch, the type and the operator.
CREATE VIEW VwEmpHistory AS
SELECT h.ID, h.Date, h.EmployeeID, e.Name, e.PontoID, p.Name AS Ponto, h.HistoryTypeID, ht.Name AS HistoryType,
    h.Note, h.UserID, u.Name AS UserName
FROM EmployeeHistory h
LEFT JOIN Employee e ON e.ID = h.EmployeeID
LEFT JOIN Ponto p ON p.ID = e.PontoID
LEFT JOIN HistoryType ht ON ht.ID = h.HistoryTypeID
LEFT JOIN {q:User} u ON u.ID = h.UserID;

-- Category changes with the names of the employee, both categories, the branch and who
-- ordered the change.
CREATE VIEW VwModarCategoria AS
SELECT mc.ID, mc.Date, mc.EmployeeID AS EmpID, e.Name AS EmpName, e.Bilhete, mc.PontoID, p.Name AS Ponto,
    mc.FromCategoryID, fc.Name AS FromCategoryName, mc.ToCategoryID, tc.Name AS ToCategoryName,
    tc.BaseSalary AS ToBaseSalary, mc.OrderOf AS OwnerID, o.Name AS OwnerName, mc.Note
FROM ModarCategoria mc
LEFT JOIN Employee e ON e.ID = mc.EmployeeID
LEFT JOIN Ponto p ON p.ID = mc.PontoID
LEFT JOIN Category fc ON fc.ID = mc.FromCategoryID
LEFT JOIN Category tc ON tc.ID = mc.ToCategoryID
LEFT JOIN Employee o ON o.ID = mc.OrderOf;

-- Leave with the employee, the branch and the type; Done is 1 for a justified leave, else 0.
CREATE VIEW VwFerias AS
SELECT f.ID, f.EmployeeID, e.Name, e.PontoID, p.Name AS Ponto, c.Name AS Category, f.FeriaTypeID, t.Name AS FeriaType,
    f.FromDate, f.ToDate, f.Days, f.Note, CASE WHEN f.Done <> 0 THEN 1 ELSE 0 END AS Done, f.UserID
FROM Ferias f
LEFT JOIN Employee e ON e.ID = f.EmployeeID
LEFT JOIN Ponto p ON p.ID = e.PontoID
LEFT JOIN Category c ON c.ID = e.CategoryID
LEFT JOIN FeriaType t ON t.ID = f.FeriaTypeID;

-- Subsidies with the employee's name and the month's name.
CREATE VIEW Vw_Subsido AS
SELECT s.ID, s.EmpID, e.Name, e.PontoID, p.Name AS Ponto, s.MonthID, m.Name AS Mes, s.YearID, s.Amount, s.Type
FROM Subsido s
LEFT JOIN Employee e ON e.ID = s.EmpID
LEFT JOIN Ponto p ON p.ID = e.PontoID
LEFT JOIN Month m ON m.ID = s.MonthID;
