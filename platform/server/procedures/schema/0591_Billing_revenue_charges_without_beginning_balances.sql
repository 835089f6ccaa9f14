-- A beginning balance is what an account taken over already owed, not a charge of the day it was
-- registered: its 'BF' line stays out of the revenue charges (the daily income reports), as it
-- stays out of every day's income. The lines view reads the figures and is made again over them.
DROP VIEW Billing..vwVelkRevenueChargeLines;
DROP VIEW Billing..vwVelkRevenueChargeFigures;
CREATE VIEW Billing..vwVelkRevenueChargeFigures AS
SELECT +T.LineID AS LineID, T.IDNum, CASE WHEN T.PatientType = 'O' THEN 'O' ELSE 'I' END AS PatientType,
       T.TransDate, T.RevenueID, isnull(R.ItemName, T.RevenueID) AS Revenue,
       CASE WHEN T.DrCr = 'C' THEN 0 ELSE T.Amount END AS Gross,
       CASE WHEN T.DrCr = 'C' THEN T.Amount ELSE 0 END AS Corrections,
       0.0 AS Discount,
       CASE WHEN T.DrCr = 'C' THEN -T.Amount ELSE T.Amount END AS Net,
       CASE WHEN T.RevenueID = '28'
            THEN isnull((SELECT sum(W.Amount) FROM Billing..tbVelkTransactions S
                         JOIN Billing..tbVelkTransactions W ON W.IDNum = S.IDNum AND W.RefNum = S.RefNum
                         WHERE S.LineID = T.LineID AND W.RevenueID = 'WT'), 0)
            ELSE 0 END AS WTax
FROM Billing..tbVelkTransactions T
JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = T.RevenueID
JOIN Billing..tbVelkMaster V ON V.IDNum = T.IDNum
WHERE R.Sign > 0 AND R.DrCr = 'D' AND T.DrCr IN ('D', 'C') AND T.RevenueID <> 'BF'
UNION ALL
SELECT -D.ItemRowID, D.IDNum,
       (SELECT max(CASE WHEN P.PatientType = 'O' THEN 'O' ELSE 'I' END) FROM Billing..tbVelkTransactions P
        WHERE P.IDNum = D.IDNum AND P.RevenueID = D.RevenueID AND P.DrCr = 'D'),
       T.TransDate, D.RevenueID, isnull(R.ItemName, D.RevenueID),
       0, 0, D.Discount + 0, -D.Discount, 0
FROM Billing..tbVelkTransactions T
JOIN Billing..tbVelkDiscountedItems D ON D.IDNum = T.IDNum AND D.RevenueID = T.RevenueID
JOIN Billing..tbVelkMaster V ON V.IDNum = D.IDNum
LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = D.RevenueID
WHERE T.DrCr = 'D' AND isnull(D.Discount, 0) <> 0
  AND NOT EXISTS (SELECT 1 FROM Billing..tbVelkTransactions L
                  WHERE L.IDNum = D.IDNum AND L.RevenueID = D.RevenueID AND L.DrCr = 'D'
                    AND (L.TransDate > T.TransDate OR (L.TransDate = T.TransDate AND L.LineID > T.LineID)));

CREATE VIEW Billing..vwVelkRevenueChargeLines AS
SELECT F.LineID, F.IDNum, F.PatientType, F.TransDate, F.RevenueID, F.Revenue,
       isnull(L.RefNum, CASE WHEN F.LineID < 0 THEN 'DISCOUNT' ELSE '' END) AS Document,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,
       F.Gross, F.Corrections, F.Discount + 0 AS Discount, F.Net, F.WTax
FROM Billing..vwVelkRevenueChargeFigures F
JOIN Billing..tbVelkMaster V ON V.IDNum = F.IDNum
LEFT JOIN Billing..tbVelkTransactions L ON L.LineID = F.LineID
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = V.HospNum;
