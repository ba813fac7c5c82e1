-- The printed list of dismissals (Db::Procedures::UP_Fill_Dismissed_Data): each row carries the
-- first and last day asked for, and Seq its place in the printing order (branch, then date). The
-- procedure fills a temporary table of this shape on its own connection.
ALTER TABLE Tmp_Demitidos_Data ADD COLUMN Seq {int};
ALTER TABLE Tmp_Demitidos_Data ADD COLUMN FromDate {date};
ALTER TABLE Tmp_Demitidos_Data ADD COLUMN ToDate {date};
