-- Every month from January 1900 on (ten thousand of them), numbered from it, so that a report of
-- a period can read the period a month at a time ([parts]): a month's lines are those from its
-- first day up to the next month's. Computed, never stored, as the calendar of days is.
CREATE VIEW Billing..vwVelkCalendarMonths AS
SELECT A.Digit + 10 * B.Digit + 100 * C.Digit + 1000 * D.Digit AS MonthNum,
       dateadd(month, A.Digit + 10 * B.Digit + 100 * C.Digit + 1000 * D.Digit,
               convert(datetime, '01/01/1900', 101)) AS MonthStart,
       dateadd(month, A.Digit + 10 * B.Digit + 100 * C.Digit + 1000 * D.Digit + 1,
               convert(datetime, '01/01/1900', 101)) AS NextMonth
FROM Billing..tbVelkDigits A
CROSS JOIN Billing..tbVelkDigits B
CROSS JOIN Billing..tbVelkDigits C
CROSS JOIN Billing..tbVelkDigits D;
