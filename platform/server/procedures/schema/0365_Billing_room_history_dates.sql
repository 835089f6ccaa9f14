-- The rooms of an admission: a room-and-board line charges its quantity in days, so a stay
-- posted as one line of ten days runs ten days from its date, not from and to the same day.
-- Daily lines keep their own first and last dates.
DROP VIEW Billing..vwVelkRoomHistory;
CREATE VIEW Billing..vwVelkRoomHistory AS
SELECT T.IDNum, T.RoomID, R.Description AS RoomName,
       min(T.TransDate) AS DateFrom,
       CASE WHEN sum(T.Quantity) > 1 AND dateadd(day, sum(T.Quantity) - 1, min(T.TransDate)) > max(T.TransDate)
            THEN dateadd(day, sum(T.Quantity) - 1, min(T.TransDate))
            ELSE max(T.TransDate) END AS DateTo,
       sum(T.Quantity) AS Days,
       CASE WHEN T.Quantity IS NULL OR T.Quantity = 0 THEN T.Amount ELSE round(T.Amount / T.Quantity, 2) END AS Rate,
       sum(T.Amount) AS Amount
FROM Billing..tbVelkTransactions T
LEFT JOIN Build_File..tbCoRoom R ON R.RoomID = T.RoomID
WHERE T.RevenueID = 'RB'
GROUP BY T.IDNum, T.RoomID, R.Description,
         CASE WHEN T.Quantity IS NULL OR T.Quantity = 0 THEN T.Amount ELSE round(T.Amount / T.Quantity, 2) END
HAVING sum(T.Amount) <> 0;
