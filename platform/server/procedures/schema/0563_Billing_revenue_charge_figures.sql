-- The daily revenue charges read a period's lines, never the whole hospital's.
--
-- The figures of vwVelkRevenueChargeLines become a view of their own, without the patient's name
-- and the document: the summaries sum them and never print either, and with the index below they
-- are read from the index alone. The lines are the figures with the name and the document, read
-- from the line itself (a discount's document is DISCOUNT).
--
-- A discount still counts on the day of its code's last charge to the account, but that charge
-- is now the discount's own row: the discounted item joined to the charge line no later charge
-- of the code follows (the latest day; of two at the same moment, the last posted), so that a
-- period's condition on the day reaches the lines' date index instead of following a grouping of
-- every discount ever given. The patient type stays the one the grouping gave: 'O' when any
-- charge of the code on the account was an out-patient's.

-- The period's charge lines by date with their side, account, code, amount and patient type.
CREATE INDEX ixVelkTransactions_DateCode ON Billing..tbVelkTransactions (TransDate, DrCr, IDNum, RevenueID, Amount, PatientType);

-- A rental's withholding tax is looked up through the line's own row, so that the other lines
-- never leave the index. The later-charge test names the discounted item's columns, not the
-- charge's: it runs only for the charges that have a discount, after the item is found. Each
-- column has the same affinity in both halves (the line's number read as a number, the discount
-- as a sum), so that a report reading the lines a part at a time has its part's bounds reach the
-- date index of each half.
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
WHERE R.Sign > 0 AND R.DrCr = 'D' AND T.DrCr IN ('D', 'C')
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

-- The lines as before, column for column. The discount stays the plain number the lines always
-- gave: named bare through the figures it would come typed as money.
DROP VIEW Billing..vwVelkRevenueChargeLines;
CREATE VIEW Billing..vwVelkRevenueChargeLines AS
SELECT F.LineID, F.IDNum, F.PatientType, F.TransDate, F.RevenueID, F.Revenue,
       isnull(L.RefNum, CASE WHEN F.LineID < 0 THEN 'DISCOUNT' ELSE '' END) AS Document,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,
       F.Gross, F.Corrections, F.Discount + 0 AS Discount, F.Net, F.WTax
FROM Billing..vwVelkRevenueChargeFigures F
JOIN Billing..tbVelkMaster V ON V.IDNum = F.IDNum
LEFT JOIN Billing..tbVelkTransactions L ON L.LineID = F.LineID
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = V.HospNum;
