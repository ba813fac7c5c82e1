-- The salary run finds the instalments a month's salary rows paid by their SalaryID: before it
-- replaces those rows it marks them unpaid again.
CREATE INDEX IX_FaltaDetails_Salary ON FaltaDetails (SalaryID);
