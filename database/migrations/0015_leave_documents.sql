-- The leave documents (the declaration and the work certificate) print the employee's start date
-- and identity card number beside the leave.
DROP VIEW VwFerias;
CREATE VIEW VwFerias AS
SELECT f.ID, f.EmployeeID, e.Name, e.PontoID, p.Name AS Ponto, c.Name AS Category, f.FeriaTypeID, t.Name AS FeriaType,
    f.FromDate, f.ToDate, f.Days, f.Note, CASE WHEN f.Done <> 0 THEN 1 ELSE 0 END AS Done, f.UserID,
    e.StartDate, e.Bilhete
FROM Ferias f
LEFT JOIN Employee e ON e.ID = f.EmployeeID
LEFT JOIN Ponto p ON p.ID = e.PontoID
LEFT JOIN Category c ON c.ID = e.CategoryID
LEFT JOIN FeriaType t ON t.ID = f.FeriaTypeID;
