-- The rooms of an admission within its stay. A room-and-board line charges its quantity in days
-- (nights): a stay from 06/08 to a discharge on 06/18 is ten days, 06/08 to 06/17, the discharge
-- day not charged. A lump line posted on the discharge day used to run its days forward from
-- there, past the discharge. A run of days that would end after the stay's last day (the day
-- before the discharge, or today for a patient still in the house) ends on that day instead and
-- starts as many days before it, never before the admission day. Runs that end within the stay
-- (daily lines, a lump posted at a room transfer) keep their dates as 0365 gave them. Days, rate
-- and amount stay the lines' own.
DROP VIEW Billing..vwVelkRoomHistory;
CREATE VIEW Billing..vwVelkRoomHistory AS
SELECT H.IDNum, H.RoomID, H.RoomName,
       CASE WHEN H.StayEnd IS NULL OR H.RunEnd < dateadd(day, 1, H.StayEnd) THEN H.RunStart
            WHEN dateadd(day, 1 - isnull(H.Days, 1), H.StayEnd) < H.AdmDay THEN H.AdmDay
            ELSE dateadd(day, 1 - isnull(H.Days, 1), H.StayEnd) END AS DateFrom,
       CASE WHEN H.StayEnd IS NULL OR H.RunEnd < dateadd(day, 1, H.StayEnd) THEN H.RunEnd
            ELSE H.StayEnd END AS DateTo,
       H.Days, H.Rate, H.Amount
FROM (SELECT T.IDNum, T.RoomID, R.Description AS RoomName,
             min(T.TransDate) AS RunStart,
             CASE WHEN sum(T.Quantity) > 1 AND dateadd(day, sum(T.Quantity) - 1, min(T.TransDate)) > max(T.TransDate)
                  THEN dateadd(day, sum(T.Quantity) - 1, min(T.TransDate))
                  ELSE max(T.TransDate) END AS RunEnd,
             sum(T.Quantity) AS Days,
             CASE WHEN T.Quantity IS NULL OR T.Quantity = 0 THEN T.Amount ELSE round(T.Amount / T.Quantity, 2) END AS Rate,
             sum(T.Amount) AS Amount,
             convert(datetime, convert(varchar(10), V.AdmDate, 101), 101) AS AdmDay,
             CASE WHEN V.IDNum IS NULL THEN NULL
                  WHEN V.DcrDate IS NULL THEN convert(datetime, convert(varchar(10), getdate(), 101), 101)
                  WHEN datediff(day, V.AdmDate, V.DcrDate) < 1 THEN convert(datetime, convert(varchar(10), V.AdmDate, 101), 101)
                  ELSE dateadd(day, -1, convert(datetime, convert(varchar(10), V.DcrDate, 101), 101)) END AS StayEnd
      FROM Billing..tbVelkTransactions T
      LEFT JOIN Build_File..tbCoRoom R ON R.RoomID = T.RoomID
      LEFT JOIN Billing..tbVelkMaster V ON V.IDNum = T.IDNum
      WHERE T.RevenueID = 'RB'
      GROUP BY T.IDNum, T.RoomID, R.Description,
               CASE WHEN T.Quantity IS NULL OR T.Quantity = 0 THEN T.Amount ELSE round(T.Amount / T.Quantity, 2) END,
               V.IDNum, V.AdmDate, V.DcrDate
      HAVING sum(T.Amount) <> 0) H;
