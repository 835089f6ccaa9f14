-- The months of the calendar kept in a table, the view reading it: a report read a month at a
-- time asks for one month by its number for every part, and the view computed all ten thousand
-- months for each question (a year of daily charges took seconds on a small hospital). The
-- months are what they were, January 1900 on, numbered from it.
CREATE TABLE Billing..tbVelkCalendarMonths (
    MonthNum        int          NOT NULL PRIMARY KEY,
    MonthStart      datetime     NOT NULL,
    NextMonth       datetime     NOT NULL
);
INSERT INTO Billing..tbVelkCalendarMonths (MonthNum, MonthStart, NextMonth)
SELECT MonthNum, MonthStart, NextMonth FROM Billing..vwVelkCalendarMonths;

DROP VIEW Billing..vwVelkCalendarMonths;
CREATE VIEW Billing..vwVelkCalendarMonths AS
SELECT MonthNum, MonthStart, NextMonth FROM Billing..tbVelkCalendarMonths;
