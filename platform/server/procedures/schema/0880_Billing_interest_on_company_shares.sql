-- Interest on a split admission is charged to each company on its own share, as an interest line
-- ('IR') posted under that company's account. Such a line belongs to that company as its
-- allocation lines do: it raises that company's share and nobody else's, so the primary account
-- never carries interest charged to another company, and the shares still add up to the
-- ledger's balance. Both views are re-created with that one change; they stay one flat union
-- each, so that a filter by admission, patient or account reaches the tables.

DROP VIEW Billing..vwVelkCompanySharesLeft;
CREATE VIEW Billing..vwVelkCompanySharesLeft AS
SELECT M.IDNum, 1 AS Slot, M.Account1 AS AccountNum,
       cast(isnull(M.HospBill1, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr <> 'P' AND T.AccountNum = M.Account1 AND (T.RevenueID = 'IR' OR EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID))), 0) AS money) AS HospitalAmount,
       cast(isnull(M.ProfFee1, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr = 'P' AND T.AccountNum = M.Account1 AND (T.RevenueID = 'IR' OR EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID))), 0) AS money) AS FeeAmount
FROM Billing..tbVelkMultipleCompanyMaster M WHERE isnull(M.Account1, '') <> ''
UNION ALL
SELECT M.IDNum, 2 AS Slot, M.Account2 AS AccountNum,
       cast(isnull(M.HospBill2, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr <> 'P' AND T.AccountNum = M.Account2 AND (T.RevenueID = 'IR' OR EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID))), 0) AS money) AS HospitalAmount,
       cast(isnull(M.ProfFee2, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr = 'P' AND T.AccountNum = M.Account2 AND (T.RevenueID = 'IR' OR EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID))), 0) AS money) AS FeeAmount
FROM Billing..tbVelkMultipleCompanyMaster M WHERE isnull(M.Account2, '') <> ''
UNION ALL
SELECT M.IDNum, 3 AS Slot, M.Account3 AS AccountNum,
       cast(isnull(M.HospBill3, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr <> 'P' AND T.AccountNum = M.Account3 AND (T.RevenueID = 'IR' OR EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID))), 0) AS money) AS HospitalAmount,
       cast(isnull(M.ProfFee3, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr = 'P' AND T.AccountNum = M.Account3 AND (T.RevenueID = 'IR' OR EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID))), 0) AS money) AS FeeAmount
FROM Billing..tbVelkMultipleCompanyMaster M WHERE isnull(M.Account3, '') <> ''
UNION ALL
SELECT M.IDNum, 4 AS Slot, M.Account4 AS AccountNum,
       cast(isnull(M.HospBill4, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr <> 'P' AND T.AccountNum = M.Account4 AND (T.RevenueID = 'IR' OR EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID))), 0) AS money) AS HospitalAmount,
       cast(isnull(M.ProfFee4, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr = 'P' AND T.AccountNum = M.Account4 AND (T.RevenueID = 'IR' OR EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID))), 0) AS money) AS FeeAmount
FROM Billing..tbVelkMultipleCompanyMaster M WHERE isnull(M.Account4, '') <> ''
UNION ALL
SELECT M.IDNum, 5 AS Slot, M.Account5 AS AccountNum,
       cast(isnull(M.HospBill5, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr <> 'P' AND T.AccountNum = M.Account5 AND (T.RevenueID = 'IR' OR EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID))), 0) AS money) AS HospitalAmount,
       cast(isnull(M.ProfFee5, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr = 'P' AND T.AccountNum = M.Account5 AND (T.RevenueID = 'IR' OR EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID))), 0) AS money) AS FeeAmount
FROM Billing..tbVelkMultipleCompanyMaster M WHERE isnull(M.Account5, '') <> '';

DROP VIEW Billing..vwVelkCompanyShares;
CREATE VIEW Billing..vwVelkCompanyShares AS
SELECT X.IDNum, X.AccountNum, V.AdmDate AS TransDate, cast(X.Hosp AS money) AS HospitalAmount, cast(X.Fee AS money) AS FeeAmount,
       cast(X.Hosp + X.Fee AS money) AS SignedAmount, isnull(V.DcrDate, V.AdmDate) AS AgingDate
FROM (
      SELECT M.IDNum, M.Account1 AS AccountNum, isnull(M.HospBill1, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr <> 'P' AND T.AccountNum = M.Account1 AND (T.RevenueID = 'IR' OR EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID))), 0) AS Hosp,
             isnull(M.ProfFee1, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr = 'P' AND T.AccountNum = M.Account1 AND (T.RevenueID = 'IR' OR EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID))), 0) AS Fee
      FROM Billing..tbVelkMultipleCompanyMaster M WHERE isnull(M.Account1, '') <> ''
      UNION ALL
      SELECT M.IDNum, M.Account2 AS AccountNum, isnull(M.HospBill2, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr <> 'P' AND T.AccountNum = M.Account2 AND (T.RevenueID = 'IR' OR EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID))), 0) AS Hosp,
             isnull(M.ProfFee2, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr = 'P' AND T.AccountNum = M.Account2 AND (T.RevenueID = 'IR' OR EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID))), 0) AS Fee
      FROM Billing..tbVelkMultipleCompanyMaster M WHERE isnull(M.Account2, '') <> ''
      UNION ALL
      SELECT M.IDNum, M.Account3 AS AccountNum, isnull(M.HospBill3, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr <> 'P' AND T.AccountNum = M.Account3 AND (T.RevenueID = 'IR' OR EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID))), 0) AS Hosp,
             isnull(M.ProfFee3, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr = 'P' AND T.AccountNum = M.Account3 AND (T.RevenueID = 'IR' OR EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID))), 0) AS Fee
      FROM Billing..tbVelkMultipleCompanyMaster M WHERE isnull(M.Account3, '') <> ''
      UNION ALL
      SELECT M.IDNum, M.Account4 AS AccountNum, isnull(M.HospBill4, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr <> 'P' AND T.AccountNum = M.Account4 AND (T.RevenueID = 'IR' OR EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID))), 0) AS Hosp,
             isnull(M.ProfFee4, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr = 'P' AND T.AccountNum = M.Account4 AND (T.RevenueID = 'IR' OR EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID))), 0) AS Fee
      FROM Billing..tbVelkMultipleCompanyMaster M WHERE isnull(M.Account4, '') <> ''
      UNION ALL
      SELECT M.IDNum, M.Account5 AS AccountNum, isnull(M.HospBill5, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr <> 'P' AND T.AccountNum = M.Account5 AND (T.RevenueID = 'IR' OR EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID))), 0) AS Hosp,
             isnull(M.ProfFee5, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr = 'P' AND T.AccountNum = M.Account5 AND (T.RevenueID = 'IR' OR EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID))), 0) AS Fee
      FROM Billing..tbVelkMultipleCompanyMaster M WHERE isnull(M.Account5, '') <> ''
      UNION ALL
      SELECT M.IDNum, V.AccountNum,
             -(CASE WHEN isnull(M.Account1, '') <> '' THEN isnull(M.HospBill1, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr <> 'P' AND T.AccountNum = M.Account1 AND (T.RevenueID = 'IR' OR EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID))), 0) ELSE 0 END
               + CASE WHEN isnull(M.Account2, '') <> '' THEN isnull(M.HospBill2, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr <> 'P' AND T.AccountNum = M.Account2 AND (T.RevenueID = 'IR' OR EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID))), 0) ELSE 0 END
               + CASE WHEN isnull(M.Account3, '') <> '' THEN isnull(M.HospBill3, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr <> 'P' AND T.AccountNum = M.Account3 AND (T.RevenueID = 'IR' OR EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID))), 0) ELSE 0 END
               + CASE WHEN isnull(M.Account4, '') <> '' THEN isnull(M.HospBill4, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr <> 'P' AND T.AccountNum = M.Account4 AND (T.RevenueID = 'IR' OR EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID))), 0) ELSE 0 END
               + CASE WHEN isnull(M.Account5, '') <> '' THEN isnull(M.HospBill5, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr <> 'P' AND T.AccountNum = M.Account5 AND (T.RevenueID = 'IR' OR EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID))), 0) ELSE 0 END) AS Hosp,
             -(CASE WHEN isnull(M.Account1, '') <> '' THEN isnull(M.ProfFee1, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr = 'P' AND T.AccountNum = M.Account1 AND (T.RevenueID = 'IR' OR EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID))), 0) ELSE 0 END
               + CASE WHEN isnull(M.Account2, '') <> '' THEN isnull(M.ProfFee2, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr = 'P' AND T.AccountNum = M.Account2 AND (T.RevenueID = 'IR' OR EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID))), 0) ELSE 0 END
               + CASE WHEN isnull(M.Account3, '') <> '' THEN isnull(M.ProfFee3, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr = 'P' AND T.AccountNum = M.Account3 AND (T.RevenueID = 'IR' OR EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID))), 0) ELSE 0 END
               + CASE WHEN isnull(M.Account4, '') <> '' THEN isnull(M.ProfFee4, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr = 'P' AND T.AccountNum = M.Account4 AND (T.RevenueID = 'IR' OR EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID))), 0) ELSE 0 END
               + CASE WHEN isnull(M.Account5, '') <> '' THEN isnull(M.ProfFee5, 0) + isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID WHERE S.IDNum = M.IDNum AND S.DrCr = 'P' AND T.AccountNum = M.Account5 AND (T.RevenueID = 'IR' OR EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID))), 0) ELSE 0 END) AS Fee
      FROM Billing..tbVelkMultipleCompanyMaster M JOIN Billing..tbVelkMaster V ON V.IDNum = M.IDNum
     ) X
JOIN Billing..tbVelkMaster V ON V.IDNum = X.IDNum;

-- Each interest charge is kept under the account it was charged to: a split admission is charged
-- once in a month per company of the split, each on its own share. The table is made anew with
-- the account in its key, the rows carried over with the account of their lines.
CREATE TABLE Billing..tbVelkInterestChargesMove (
    IDNum           varchar(10)  NOT NULL,
    InterestMonth   varchar(7)   NOT NULL,
    AccountNum      varchar(20)  NOT NULL,
    InterestDate    datetime     NOT NULL,
    Rate            float        NOT NULL,
    Balance         money        NOT NULL,
    Interest        money        NOT NULL,
    LineID          int          NULL,
    UserID          varchar(20)  NULL,
    PostedDate      datetime     NULL,
    PRIMARY KEY (IDNum, InterestMonth, AccountNum)
);
INSERT INTO Billing..tbVelkInterestChargesMove (IDNum, InterestMonth, AccountNum, InterestDate, Rate, Balance, Interest, LineID, UserID, PostedDate)
SELECT C.IDNum, C.InterestMonth, isnull((SELECT T.AccountNum FROM Billing..tbVelkTransactions T WHERE T.LineID = C.LineID), ''), C.InterestDate, C.Rate, C.Balance, C.Interest, C.LineID, C.UserID, C.PostedDate FROM Billing..tbVelkInterestCharges C;
DROP TABLE Billing..tbVelkInterestCharges;

CREATE TABLE Billing..tbVelkInterestCharges (
    IDNum           varchar(10)  NOT NULL,
    InterestMonth   varchar(7)   NOT NULL,   -- yyyy-mm of the interest date
    AccountNum      varchar(20)  NOT NULL,   -- the account charged (a split admission's company)
    InterestDate    datetime     NOT NULL,
    Rate            float        NOT NULL,
    Balance         money        NOT NULL,
    Interest        money        NOT NULL,
    LineID          int          NULL,
    UserID          varchar(20)  NULL,
    PostedDate      datetime     NULL,
    PRIMARY KEY (IDNum, InterestMonth, AccountNum)
);
INSERT INTO Billing..tbVelkInterestCharges (IDNum, InterestMonth, AccountNum, InterestDate, Rate, Balance, Interest, LineID, UserID, PostedDate)
SELECT IDNum, InterestMonth, AccountNum, InterestDate, Rate, Balance, Interest, LineID, UserID, PostedDate FROM Billing..tbVelkInterestChargesMove;
DROP TABLE Billing..tbVelkInterestChargesMove;
