-- The amounts of the dismissal simulation (Db::Procedures::UP_Do_Dismission_Simulation): the
-- severance for the time served, and the holiday and Christmas pay of the year so far. Total is
-- their sum. The procedure fills a temporary table of this shape on its own connection.
ALTER TABLE Tmp_Dismission_Simulation ADD COLUMN Severance {money};
ALTER TABLE Tmp_Dismission_Simulation ADD COLUMN HolidayPay {money};
ALTER TABLE Tmp_Dismission_Simulation ADD COLUMN ChristmasPay {money};
