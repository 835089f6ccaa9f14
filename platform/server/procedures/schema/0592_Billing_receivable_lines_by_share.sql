-- A company report reads a split admission by share, as the agings and the company statements
-- do: each other company holds its stored share (Billing..vwVelkCompanyShares) and the
-- admission's own account what is left. The receivable views read an admission whole under its
-- own account; these read it under every account that holds part of it, for the reports of the
-- receivable accounts per company (the unpaid bills, the HMO and untransmitted accounts, the
-- summaries of the receivable accounts).

-- The shares as figures of the line views, one row per account that holds a share (the
-- admission's own account among them) with the account's company and class: a charge to the
-- company that holds a share and a charge taken back from the admission's own account, dated on
-- the admission day, the hospital bill's part and the doctors' fees' part on the one row. The
-- shares are summed per admission and account first: the few split admissions are read once,
-- rather than each of a period's discharges looked up among them.
CREATE VIEW Billing..vwVelkReceivableShareFigures AS
SELECT S.IDNum, S.AccountNum,
       CASE WHEN C.AccountNum IS NULL THEN 'PERSONAL' ELSE C.Company END AS AccountName,
       CASE WHEN C.AccountNum IS NULL THEN 1 ELSE 0 END AS Personal,
       CASE WHEN C.AccountNum IS NULL THEN '' ELSE isnull(C.Class, '') END AS ClassCode,
       CASE WHEN C.AccountNum IS NULL THEN 'PERSONAL'
            ELSE isnull(B.BusinessClass, CASE WHEN isnull(C.Class, '') = '' THEN 'NO BUSINESS CLASS' ELSE C.Class END) END
           AS BusinessClass,
       S.TransDate, 'S' AS DrCr, 'SHARE' AS RevenueID, 'H' AS Side,
       S.HospitalAmount + 0 AS HospitalCharge, S.FeeAmount + 0 AS FeeCharge, 0 AS Credit, 0 AS PHIC,
       S.SignedAmount + 0 AS SignedAmount, S.HospitalAmount + 0 AS HospitalAmount, S.FeeAmount + 0 AS FeeAmount
FROM (SELECT S.IDNum, S.AccountNum, min(S.TransDate) AS TransDate, sum(S.HospitalAmount) AS HospitalAmount,
             sum(S.FeeAmount) AS FeeAmount, sum(S.SignedAmount) AS SignedAmount
      FROM Billing..vwVelkCompanyShares S
      GROUP BY S.IDNum, S.AccountNum) S
LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = S.AccountNum
LEFT JOIN Build_File..tbCoBusinessClass B ON B.Code = C.Class;

-- Each admission under every account that holds part of it: its own account, as
-- vwVelkReceivableAccounts gives it, and each other company that holds a share of it. Two halves,
-- so that an account's admissions are found by the account's index in either.
CREATE VIEW Billing..vwVelkReceivableShareAccounts AS
SELECT A.IDNum, A.HospNum, A.PatientName, A.AccountNum, A.AccountName, A.Personal, A.ClassCode, A.BusinessClass,
       A.AdmDate, A.DcrDate
FROM Billing..vwVelkReceivableAccounts A
UNION ALL
SELECT A.IDNum, A.HospNum, A.PatientName, F.AccountNum, F.AccountName, F.Personal, F.ClassCode, F.BusinessClass,
       A.AdmDate, A.DcrDate
FROM Billing..vwVelkReceivableShareFigures F
JOIN Billing..vwVelkReceivableAccounts A ON A.IDNum = F.IDNum
WHERE F.AccountNum <> A.AccountNum;

-- The receivable lines by share: every line under the admission's own account, as
-- vwVelkReceivableLines gives it, and the shares under the accounts that hold them (no LineID).
CREATE VIEW Billing..vwVelkReceivableShareLines AS
SELECT L.IDNum, L.HospNum, L.PatientName, L.AccountNum, L.AccountName, L.Personal, L.ClassCode, L.BusinessClass,
       L.AdmDate, L.DcrDate, L.LineID, L.TransDate, L.DrCr, L.RevenueID, L.Side, L.HospitalCharge, L.FeeCharge,
       L.Credit, L.PHIC, L.SignedAmount, L.HospitalAmount, L.FeeAmount
FROM Billing..vwVelkReceivableLines L
UNION ALL
SELECT A.IDNum, A.HospNum, A.PatientName, F.AccountNum, F.AccountName, F.Personal, F.ClassCode, F.BusinessClass,
       A.AdmDate, A.DcrDate, NULL, F.TransDate, F.DrCr, F.RevenueID, F.Side, F.HospitalCharge, F.FeeCharge,
       F.Credit, F.PHIC, F.SignedAmount, F.HospitalAmount, F.FeeAmount
FROM Billing..vwVelkReceivableShareFigures F
JOIN Billing..vwVelkReceivableAccounts A ON A.IDNum = F.IDNum;

-- A company's share of a split admission is transmitted on its own (the transmittal names the
-- company), so the untransmitted accounts are the admissions under each account that holds part
-- of them, and their lines the lines by share.
DROP VIEW Billing..vwVelkUntransmittedLines;
DROP VIEW Billing..vwVelkUntransmittedAccounts;
CREATE VIEW Billing..vwVelkUntransmittedAccounts AS
SELECT A.IDNum, A.HospNum, A.PatientName, A.AccountNum, A.AccountName, A.Personal, A.ClassCode, A.BusinessClass,
       A.AdmDate, A.DcrDate
FROM Billing..vwVelkReceivableShareAccounts A
WHERE A.Personal = 0
  AND NOT EXISTS (SELECT 1 FROM Billing..tbVelkInvoiceDetail D
                  JOIN Billing..tbVelkInvoiceMaster H ON H.InvoiceNumber = D.InvoiceNum AND H.PatientType = D.PatientType
                  WHERE D.IDNum = A.IDNum AND D.AccountNum = A.AccountNum AND isnull(H.Status, '') <> 'C');
CREATE VIEW Billing..vwVelkUntransmittedLines AS
SELECT L.IDNum, L.HospNum, L.PatientName, L.AccountNum, L.AccountName, L.Personal, L.ClassCode, L.BusinessClass,
       L.AdmDate, L.DcrDate, L.LineID, L.TransDate, L.DrCr, L.RevenueID, L.Side, L.HospitalCharge, L.FeeCharge,
       L.Credit, L.PHIC, L.SignedAmount, L.HospitalAmount, L.FeeAmount
FROM Billing..vwVelkReceivableShareLines L
JOIN Billing..vwVelkUntransmittedAccounts A ON A.IDNum = L.IDNum AND A.AccountNum = L.AccountNum;

-- The unpaid bills a workstation prepares hold a split admission once under each company.
DROP TABLE Billing..tbVelkRepUnpaidBills;
CREATE TABLE Billing..tbVelkRepUnpaidBills (
    ConnectionID    varchar(80)  NOT NULL,
    IDNum           varchar(20)  NOT NULL,
    PatientType     char(1)      NOT NULL,
    HospNum         varchar(20)  NULL,
    PatientName     varchar(160) NULL,
    AdmDate         datetime     NULL,
    DcrDate         datetime     NULL,
    AccountNum      varchar(20)  NOT NULL,
    AccountName     varchar(120) NULL,
    ClassCode       varchar(20)  NULL,
    BusinessClass   varchar(120) NULL,
    HospitalBill    money        NOT NULL DEFAULT 0,
    Credits         money        NOT NULL DEFAULT 0,
    DoctorsFees     money        NOT NULL DEFAULT 0,
    Balance         money        NOT NULL DEFAULT 0,
    PRIMARY KEY (ConnectionID, IDNum, AccountNum)
);
CREATE INDEX ixVelkRepUnpaidBills_Account ON Billing..tbVelkRepUnpaidBills (ConnectionID, AccountName);
