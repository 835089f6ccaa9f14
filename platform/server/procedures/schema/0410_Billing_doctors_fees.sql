-- The doctors' fees the credit office disburses. A fee is an 'FP' line of tbVelkTransactions
-- (ItemID the doctor, RefNum the receipt it was collected under); how that receipt was paid,
-- what of it has been disbursed and the posted periods are kept here. The patient type and the
-- copy of a fee are never stored: they follow from the line, the encounter and the doctor, so
-- that a doctor's bank account opened later moves the fee to the bank copy.

-- How a receipt was paid. A receipt with no row here was paid in cash. Tender: 'CA' cash,
-- 'CD' card, 'CH' check. BankCharge is the bank's charge on the amount, in per cent (3.5 for
-- three and a half per cent), kept as money so that the net of a fee is computed exactly.
CREATE TABLE Billing..tbVelkReceiptTender (
    RefNum          varchar(20)  NOT NULL PRIMARY KEY, -- Billing..tbCashORMaster.RefNum
    Tender          char(2)      NOT NULL DEFAULT 'CA',
    TenderDate      datetime     NULL,   -- the card's charge date or the check's date
    Bank            varchar(60)  NULL,
    TenderNumber    varchar(30)  NULL,   -- card or check number
    ClearingDays    int          NULL,
    BankCharge      money        NOT NULL DEFAULT 0
);

-- The disbursement of one fee line for one copy (1 local, 2 bank): written by the posting, read
-- by every list that shows only what is still to be paid out.
CREATE TABLE Billing..tbVelkFeeDisbursement (
    LineID          int          NOT NULL,  -- the 'FP' line
    CopyNum         int          NOT NULL,
    PostingDate     datetime     NOT NULL,
    DocNumber       varchar(9)   NULL,      -- the posted period's document number
    UserID          varchar(10)  NULL,
    PRIMARY KEY (LineID, CopyNum)
);

-- A posted period: one row per posting of the "DETAILED" tab, the card or the check list.
-- Kind: 'CA' cash, 'AR', 'CC' charge (card or cash), 'CH' check, 'CD' card.
CREATE TABLE Billing..tbVelkPostedDisbursement (
    PostingID       int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    StartDate       datetime     NOT NULL,
    EndDate         datetime     NOT NULL,
    UserID          varchar(10)  NULL,
    Kind            varchar(2)   NOT NULL,
    PatientType     char(1)      NOT NULL,  -- I, O, C, A
    CopyNum         int          NULL,
    DocNumber       varchar(9)   NULL,
    DatePosted      datetime     NOT NULL
);
CREATE INDEX ixVelkPostedDisbursement_Period ON Billing..tbVelkPostedDisbursement (StartDate, EndDate, Kind, PatientType);

-- The header of a posted disbursement under its document number, and when the bank remitted it.
CREATE TABLE Billing..tbbillPostedDisbHeader (
    DocNumber       varchar(9)   NOT NULL PRIMARY KEY,
    StartDate       datetime     NULL,
    EndDate         datetime     NULL,
    Kind            varchar(2)   NULL,
    PatientType     char(1)      NULL,
    UserID          varchar(10)  NULL,
    DatePosted      datetime     NULL,
    RemittanceDate  datetime     NULL
);

-- Every change of a remittance date, appended.
CREATE TABLE Billing..tbVelkRemittanceLog (
    LogID           int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Transdate       datetime     NOT NULL,
    DocNum          varchar(9)   NOT NULL,
    RemittanceDate  datetime     NULL,
    UserID          varchar(10)  NULL
);

-- One row per fee line, with what the desk's lists and every disbursement report need. The
-- amounts are as stored; the tax, the bank's charge and the net are computed by the readers in
-- fixed point (a view would compute them in floating point from the doctor's float rate).
-- PatientType: 'A' a line of an AR disbursement, else 'O' a visit, 'C' an admission on a personal
-- account, 'I' any other admission. Copy: 'B' bank when the doctor has a bank account, else 'L'.
-- Posted lines carry their local (LocalPosted) and bank (BankPosted) disbursement dates.
CREATE VIEW Billing..vwVelkDoctorFeeLines AS
SELECT T.LineID, T.TransDate, T.IDNum, T.HospNum, T.RefNum, T.ItemID, T.Amount,
       CASE WHEN isnull(T.DisbursementType, '') = 'AR' THEN 'A'
            WHEN O.IDNum IS NOT NULL THEN 'O'
            WHEN P.AccountNum = P.HospNum THEN 'C'
            ELSE 'I' END AS PatientType,
       CASE WHEN O.IDNum IS NOT NULL THEN 'O' ELSE 'I' END AS Encounter,
       CASE WHEN isnull(D.BankAccount, '') <> '' THEN 'B' ELSE 'L' END AS Copy,
       isnull(D.BankAccount, '') AS BankAccount,
       ltrim(isnull(D.LastName, '') + ', ' + isnull(D.FirstName, '') + ' ' + isnull(D.MiddleName, '')) AS DoctorName,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PxName,
       D.WithholdingTax AS WithholdingRate,
       isnull(R.Tender, 'CA') AS Tender, R.TenderDate, isnull(R.Bank, '') AS Bank,
       isnull(R.TenderNumber, '') AS TenderNumber, R.ClearingDays, isnull(R.BankCharge, 0) AS BankCharge,
       (SELECT max(L.PostingDate) FROM Billing..tbVelkFeeDisbursement L WHERE L.LineID = T.LineID AND L.CopyNum = 1) AS LocalPosted,
       (SELECT max(B.PostingDate) FROM Billing..tbVelkFeeDisbursement B WHERE B.LineID = T.LineID AND B.CopyNum = 2) AS BankPosted,
       (SELECT max(N.DocNumber) FROM Billing..tbVelkFeeDisbursement N WHERE N.LineID = T.LineID) AS DocNumber
FROM Billing..tbVelkTransactions T
LEFT JOIN Patient_Data..tbPatient P ON P.IDNum = T.IDNum
LEFT JOIN Patient_Data..tbOutPatient O ON O.IDNum = T.IDNum
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = T.HospNum
LEFT JOIN Build_File..tbCoDoctor D ON D.DoctorID = T.ItemID
LEFT JOIN Billing..tbVelkReceiptTender R ON R.RefNum = T.RefNum
WHERE T.RevenueID = 'FP';
