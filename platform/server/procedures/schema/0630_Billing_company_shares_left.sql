-- What each company of a split account still holds of it. A company pays, discounts and withholds
-- its own share: its allocation lines on the admission (those posted under the company's account)
-- lower that company's share and nobody else's. The primary account keeps what is left of the
-- balance after every other company's share less what that company paid, so a payment by one
-- company never moves another's share, and the shares still add up to the ledger's balance.
-- Both views below spell out the same expression per slot: the stored share plus the company's
-- own allocation lines on that side (a payment takes away, so it is added with its sign). They
-- stay one flat union each, so that a filter by admission, patient or account reaches the tables.

-- An allocation line is found by its charge line.
CREATE INDEX ixVelkAllocatedCharges_LineID ON Billing..tbVelkAllocatedCharges (LineID);

-- Each other company of a split, in its slot, with what it still holds per side.
CREATE VIEW Billing..vwVelkCompanySharesLeft AS
SELECT M.IDNum, 1 AS Slot, M.Account1 AS AccountNum,
       cast(isnull(M.HospBill1, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr <> 'P' AND T.AccountNum = M.Account1 AND EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID)), 0) AS money) AS HospitalAmount,
       cast(isnull(M.ProfFee1, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr = 'P' AND T.AccountNum = M.Account1 AND EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID)), 0) AS money) AS FeeAmount
FROM Billing..tbVelkMultipleCompanyMaster M WHERE isnull(M.Account1, '') <> ''
UNION ALL
SELECT M.IDNum, 2 AS Slot, M.Account2 AS AccountNum,
       cast(isnull(M.HospBill2, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr <> 'P' AND T.AccountNum = M.Account2 AND EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID)), 0) AS money) AS HospitalAmount,
       cast(isnull(M.ProfFee2, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr = 'P' AND T.AccountNum = M.Account2 AND EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID)), 0) AS money) AS FeeAmount
FROM Billing..tbVelkMultipleCompanyMaster M WHERE isnull(M.Account2, '') <> ''
UNION ALL
SELECT M.IDNum, 3 AS Slot, M.Account3 AS AccountNum,
       cast(isnull(M.HospBill3, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr <> 'P' AND T.AccountNum = M.Account3 AND EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID)), 0) AS money) AS HospitalAmount,
       cast(isnull(M.ProfFee3, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr = 'P' AND T.AccountNum = M.Account3 AND EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID)), 0) AS money) AS FeeAmount
FROM Billing..tbVelkMultipleCompanyMaster M WHERE isnull(M.Account3, '') <> ''
UNION ALL
SELECT M.IDNum, 4 AS Slot, M.Account4 AS AccountNum,
       cast(isnull(M.HospBill4, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr <> 'P' AND T.AccountNum = M.Account4 AND EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID)), 0) AS money) AS HospitalAmount,
       cast(isnull(M.ProfFee4, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr = 'P' AND T.AccountNum = M.Account4 AND EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID)), 0) AS money) AS FeeAmount
FROM Billing..tbVelkMultipleCompanyMaster M WHERE isnull(M.Account4, '') <> ''
UNION ALL
SELECT M.IDNum, 5 AS Slot, M.Account5 AS AccountNum,
       cast(isnull(M.HospBill5, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr <> 'P' AND T.AccountNum = M.Account5 AND EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID)), 0) AS money) AS HospitalAmount,
       cast(isnull(M.ProfFee5, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr = 'P' AND T.AccountNum = M.Account5 AND EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID)), 0) AS money) AS FeeAmount
FROM Billing..tbVelkMultipleCompanyMaster M WHERE isnull(M.Account5, '') <> '';

-- The shares as the company lines add them to an admission's own lines (all of which stand under
-- its own account): per other company what it still holds, and one row for the primary taking
-- the sum of those away, dated on the admission day and aged from the discharge (a visit: its
-- day) as the lines are.
DROP VIEW Billing..vwVelkCompanyShares;
CREATE VIEW Billing..vwVelkCompanyShares AS
SELECT X.IDNum, X.AccountNum, V.AdmDate AS TransDate, cast(X.Hosp AS money) AS HospitalAmount, cast(X.Fee AS money) AS FeeAmount,
       cast(X.Hosp + X.Fee AS money) AS SignedAmount, isnull(V.DcrDate, V.AdmDate) AS AgingDate
FROM (
      SELECT M.IDNum, M.Account1 AS AccountNum, isnull(M.HospBill1, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr <> 'P' AND T.AccountNum = M.Account1 AND EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID)), 0) AS Hosp,
             isnull(M.ProfFee1, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr = 'P' AND T.AccountNum = M.Account1 AND EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID)), 0) AS Fee
      FROM Billing..tbVelkMultipleCompanyMaster M WHERE isnull(M.Account1, '') <> ''
      UNION ALL
      SELECT M.IDNum, M.Account2 AS AccountNum, isnull(M.HospBill2, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr <> 'P' AND T.AccountNum = M.Account2 AND EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID)), 0) AS Hosp,
             isnull(M.ProfFee2, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr = 'P' AND T.AccountNum = M.Account2 AND EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID)), 0) AS Fee
      FROM Billing..tbVelkMultipleCompanyMaster M WHERE isnull(M.Account2, '') <> ''
      UNION ALL
      SELECT M.IDNum, M.Account3 AS AccountNum, isnull(M.HospBill3, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr <> 'P' AND T.AccountNum = M.Account3 AND EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID)), 0) AS Hosp,
             isnull(M.ProfFee3, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr = 'P' AND T.AccountNum = M.Account3 AND EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID)), 0) AS Fee
      FROM Billing..tbVelkMultipleCompanyMaster M WHERE isnull(M.Account3, '') <> ''
      UNION ALL
      SELECT M.IDNum, M.Account4 AS AccountNum, isnull(M.HospBill4, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr <> 'P' AND T.AccountNum = M.Account4 AND EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID)), 0) AS Hosp,
             isnull(M.ProfFee4, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr = 'P' AND T.AccountNum = M.Account4 AND EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID)), 0) AS Fee
      FROM Billing..tbVelkMultipleCompanyMaster M WHERE isnull(M.Account4, '') <> ''
      UNION ALL
      SELECT M.IDNum, M.Account5 AS AccountNum, isnull(M.HospBill5, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr <> 'P' AND T.AccountNum = M.Account5 AND EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID)), 0) AS Hosp,
             isnull(M.ProfFee5, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr = 'P' AND T.AccountNum = M.Account5 AND EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID)), 0) AS Fee
      FROM Billing..tbVelkMultipleCompanyMaster M WHERE isnull(M.Account5, '') <> ''
      UNION ALL
      SELECT M.IDNum, V.AccountNum,
             -(CASE WHEN isnull(M.Account1, '') <> '' THEN isnull(M.HospBill1, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr <> 'P' AND T.AccountNum = M.Account1 AND EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID)), 0) ELSE 0 END
               + CASE WHEN isnull(M.Account2, '') <> '' THEN isnull(M.HospBill2, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr <> 'P' AND T.AccountNum = M.Account2 AND EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID)), 0) ELSE 0 END
               + CASE WHEN isnull(M.Account3, '') <> '' THEN isnull(M.HospBill3, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr <> 'P' AND T.AccountNum = M.Account3 AND EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID)), 0) ELSE 0 END
               + CASE WHEN isnull(M.Account4, '') <> '' THEN isnull(M.HospBill4, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr <> 'P' AND T.AccountNum = M.Account4 AND EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID)), 0) ELSE 0 END
               + CASE WHEN isnull(M.Account5, '') <> '' THEN isnull(M.HospBill5, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr <> 'P' AND T.AccountNum = M.Account5 AND EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID)), 0) ELSE 0 END) AS Hosp,
             -(CASE WHEN isnull(M.Account1, '') <> '' THEN isnull(M.ProfFee1, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr = 'P' AND T.AccountNum = M.Account1 AND EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID)), 0) ELSE 0 END
               + CASE WHEN isnull(M.Account2, '') <> '' THEN isnull(M.ProfFee2, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr = 'P' AND T.AccountNum = M.Account2 AND EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID)), 0) ELSE 0 END
               + CASE WHEN isnull(M.Account3, '') <> '' THEN isnull(M.ProfFee3, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr = 'P' AND T.AccountNum = M.Account3 AND EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID)), 0) ELSE 0 END
               + CASE WHEN isnull(M.Account4, '') <> '' THEN isnull(M.ProfFee4, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr = 'P' AND T.AccountNum = M.Account4 AND EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID)), 0) ELSE 0 END
               + CASE WHEN isnull(M.Account5, '') <> '' THEN isnull(M.ProfFee5, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr = 'P' AND T.AccountNum = M.Account5 AND EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID)), 0) ELSE 0 END) AS Fee
      FROM Billing..tbVelkMultipleCompanyMaster M JOIN Billing..tbVelkMaster V ON V.IDNum = M.IDNum
     ) X
JOIN Billing..tbVelkMaster V ON V.IDNum = X.IDNum;
