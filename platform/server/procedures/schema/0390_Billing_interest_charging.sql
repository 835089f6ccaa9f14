-- Interest on unpaid bills. Interest is a debit of the hospital bill with a code of its own, so
-- that the ledger names it and every balance counts it with the code's sign.
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign, ARCode, ARAdjustCode, LGRP, WithItems,
                                         SearchInventory, LocationID, SectionID, isActive)
VALUES ('IR', 'INTEREST ON UNPAID BILL', 'D', 1, 'HR910', 'HA910', 'C', 0, 0, '', NULL, 1);

-- The list of unpaid bills a clerk is working on: one row per clerk and bill, rebuilt by every
-- fill of that clerk and never touched by another's. The balance is the hospital bill as it
-- stood when the list was filled.
CREATE TABLE Billing..tbVelkUnpaidBills (
    EmployeeID      varchar(20)  NOT NULL,
    IDNum           varchar(10)  NOT NULL,
    HospNum         varchar(8)   NULL,
    PxName          varchar(120) NULL,
    AccountNum      varchar(10)  NULL,
    DcrDate         datetime     NULL,
    Amount          money        NOT NULL,
    Include         varchar(3)   NULL,
    PRIMARY KEY (EmployeeID, IDNum)
);

-- Each interest charge beside its line: the month it covers, the rate and the balance it was
-- computed on. One charge per admission and month: a second run for the same month charges
-- nothing more.
CREATE TABLE Billing..tbVelkInterestCharges (
    IDNum           varchar(10)  NOT NULL,
    InterestMonth   varchar(7)   NOT NULL,   -- yyyy-mm of the interest date
    InterestDate    datetime     NOT NULL,
    Rate            float        NOT NULL,
    Balance         money        NOT NULL,
    Interest        money        NOT NULL,
    LineID          int          NULL,
    UserID          varchar(20)  NULL,
    PostedDate      datetime     NULL,
    PRIMARY KEY (IDNum, InterestMonth)
);

-- The list of promissory notes: each note with its patient and the discharge of its admission
-- or visit.
CREATE VIEW Billing..vwVelkPromissoryList AS
SELECT N.PnNumber, N.IDNum, V.HospNum,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,
       CASE WHEN P.IDNum IS NOT NULL THEN P.DcrDate ELSE O.DcrDate END AS DcrDate,
       N.PromisoryDate, N.DueDate, N.Amount, N.MakerName
FROM Billing..tbVelkPromisory N
LEFT JOIN Billing..tbVelkMaster V ON V.IDNum = N.IDNum
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = V.HospNum
LEFT JOIN Patient_Data..tbPatient P ON P.IDNum = N.IDNum
LEFT JOIN Patient_Data..tbOutPatient O ON O.IDNum = N.IDNum;
