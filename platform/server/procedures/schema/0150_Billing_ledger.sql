-- What the patient's ledger shows and marks: the ledger's remarks and the other per-encounter
-- values of tbPatient2, the stored split of an account among companies, the late-charges log,
-- the PHIC benefit codes, and the signed amount of a line.

-- The values an admission or visit carries beside its patient files. Every encounter has a
-- row (the view is driven by tbPatient and tbOutPatient), so a save always lands; CreditLine
-- is the admission's own tbPatient.Creditline, never a copy that could drift.
CREATE TABLE Patient_Data..tbPatient2Values (
    IDNum           varchar(10)  NOT NULL PRIMARY KEY,
    Remarks         varchar(60)  NULL,   -- the ledger's remarks
    PackageID       varchar(10)  NULL,
    SeniorCitizen   bit          NULL
);

CREATE VIEW Patient_Data..tbPatient2 AS
SELECT P.IDNum, V.Remarks, P.Creditline AS CreditLine, V.PackageID, V.SeniorCitizen
FROM Patient_Data..tbPatient P
LEFT JOIN Patient_Data..tbPatient2Values V ON V.IDNum = P.IDNum
UNION ALL
SELECT O.IDNum, V.Remarks, NULL, V.PackageID, V.SeniorCitizen
FROM Patient_Data..tbOutPatient O
LEFT JOIN Patient_Data..tbPatient2Values V ON V.IDNum = O.IDNum;

CREATE TRIGGER Patient_Data..trPatient2Update INSTEAD OF UPDATE ON Patient_Data..tbPatient2
BEGIN
    INSERT INTO Patient_Data..tbPatient2Values (IDNum)
    SELECT OLD.IDNum WHERE NOT EXISTS (SELECT 1 FROM Patient_Data..tbPatient2Values WHERE IDNum = OLD.IDNum);
    UPDATE Patient_Data..tbPatient2Values SET Remarks = NEW.Remarks, PackageID = NEW.PackageID,
           SeniorCitizen = NEW.SeniorCitizen WHERE IDNum = OLD.IDNum;
    UPDATE Patient_Data..tbPatient SET Creditline = NEW.CreditLine
     WHERE IDNum = OLD.IDNum AND NEW.CreditLine IS NOT OLD.CreditLine;
END;

-- The stored split of an admission or visit among its primary account and accounts 1 to 5:
-- each slot's account with its total, hospital-bill and doctors'-fee shares, and who saved it
-- and when. One writer (the multiple-company save) keeps it; the primary slot's share is
-- never read back, since it is the balance less the other slots' shares when read.
CREATE TABLE Billing..tbVelkMultipleCompanyMaster (
    IDNum                 varchar(10)  NOT NULL PRIMARY KEY,
    PrimaryAccount        varchar(10)  NULL,
    PrimaryAccountAmount  money        NULL,
    HospBillPrimary       money        NULL,
    ProfFeePrimary        money        NULL,
    Account1              varchar(10)  NULL,
    Amount1               money        NULL,
    HospBill1             money        NULL,
    ProfFee1              money        NULL,
    Account2              varchar(10)  NULL,
    Amount2               money        NULL,
    HospBill2             money        NULL,
    ProfFee2              money        NULL,
    Account3              varchar(10)  NULL,
    Amount3               money        NULL,
    HospBill3             money        NULL,
    ProfFee3              money        NULL,
    Account4              varchar(10)  NULL,
    Amount4               money        NULL,
    HospBill4             money        NULL,
    ProfFee4              money        NULL,
    Account5              varchar(10)  NULL,
    Amount5               money        NULL,
    HospBill5             money        NULL,
    ProfFee5              money        NULL,
    UserID                varchar(10)  NULL,
    PostedDate            datetime     NULL
);

-- Who opened or closed an account for late charges, and when (the server's clock).
CREATE TABLE Billing..tbVelkLateChargesLog (
    LogID           int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    IDNum           varchar(10)  NOT NULL,
    UserID          varchar(10)  NULL,
    Action          varchar(5)   NOT NULL,  -- OPEN, CLOSE
    LogDate         datetime     NOT NULL
);
CREATE INDEX ixVelkLateChargesLog_IDNum ON Billing..tbVelkLateChargesLog (IDNum, LogID);

-- The PHIC benefit: lines of two codes of their own, both taking away from their side. A
-- hospital-bill benefit line names in ItemID the revenue code it covers; a doctors'-fee
-- benefit line names the doctor. PHICBenefit tells them from every other code: H hospital
-- bill, F doctors' fee.
ALTER TABLE Build_File..tbCoRevenueCode ADD PHICBenefit char(1) NULL;
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign, ARCode, ARAdjustCode, LGRP, WithItems,
                                         SearchInventory, LocationID, SectionID, isActive, PHICBenefit)
VALUES ('MC', 'PHIC - HOSPITAL BILL', 'C', -1, 'HM809', 'HA809', NULL, 0, 0, '', NULL, 1, 'H');
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign, ARCode, ARAdjustCode, LGRP, WithItems,
                                         SearchInventory, LocationID, SectionID, isActive, PHICBenefit)
VALUES ('MP', 'PHIC - PROFESSIONAL FEE', 'P', -1, 'MM509', 'MA509', 'S', 0, 0, '', NULL, 1, 'F');

-- The signed amount of a line: Amount times the Sign of its code (a code without a Sign takes
-- the usual sign of its side: C takes away, D and P add). DrCr only says which balance the line
-- belongs to. Every balance in SQL sums SignedAmount, from here or from the report lines below,
-- which take it from here. The index lets a sum over one account read nothing but the index.
CREATE INDEX ixVelkTransactions_Sides ON Billing..tbVelkTransactions (IDNum, RevenueID, DrCr, Amount);
CREATE VIEW Billing..vwVelkSignedLines AS
SELECT T.LineID, T.IDNum, T.RevenueID, T.DrCr,
       T.Amount * CASE WHEN R.Sign < 0 THEN -1 WHEN R.Sign > 0 THEN 1
                       WHEN T.DrCr = 'C' THEN -1 ELSE 1 END AS SignedAmount,
       R.PHICBenefit
FROM Billing..tbVelkTransactions T
LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = T.RevenueID;

-- Charge lines with the names a printed line shows, and the line's signed amount.
DROP VIEW Billing..vwVelkReportLines;
CREATE VIEW Billing..vwVelkReportLines AS
SELECT T.LineID, T.RefNum, T.PatientType, T.IDNum, T.HospNum,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,
       T.RevenueID, R.ItemName AS RevenueName, T.ItemID,
       CASE WHEN T.DrCr = 'P' AND D.DoctorID IS NOT NULL
            THEN 'DR. ' + isnull(D.FirstName, '') + ' ' + isnull(D.LastName, '')
            ELSE isnull(I.ItemName, isnull(R.ItemName, T.ItemID)) END AS Description,
       T.Quantity, T.Amount, T.DrCr,
       CASE WHEN T.DrCr = 'P' THEN 'PROF. FEE' ELSE 'HOSPITAL BILL' END AS BillPart,
       T.UserID, T.RoomID, T.AccountNum,
       CASE WHEN C.AccountNum IS NULL THEN 'PERSONAL' ELSE C.Company END AS AccountName,
       T.TransDate, T.ORDate, S.SignedAmount, S.PHICBenefit
FROM Billing..vwVelkSignedLines S
JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = T.HospNum
LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = T.RevenueID
LEFT JOIN Build_File..tbCoRevenueItem I ON I.RevenueID = T.RevenueID AND I.ItemID = T.ItemID
LEFT JOIN Build_File..tbCoDoctor D ON D.DoctorID = T.ItemID
LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = T.AccountNum;

-- The doctors' fees of an admission or visit, per doctor: the fees charged, what took them
-- away (payments, discounts, withholding, salary deductions, the PHIC benefit), and the
-- balance, every line with the sign of its code.
CREATE VIEW Billing..vwVelkDoctorFees AS
SELECT S.IDNum, T.ItemID AS DoctorID,
       sum(CASE WHEN S.SignedAmount >= 0 THEN S.SignedAmount ELSE 0 END) AS Fees,
       sum(CASE WHEN S.SignedAmount < 0 THEN -S.SignedAmount ELSE 0 END) AS Deductions,
       sum(S.SignedAmount) AS Balance
FROM Billing..vwVelkSignedLines S
JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID
WHERE S.DrCr = 'P'
GROUP BY S.IDNum, T.ItemID
