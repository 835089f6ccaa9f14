-- Transmittals to companies and business classes. The header and stamp tables of the invoices
-- already exist; a transmittal adds what its generation sends and what its receipt records.
-- InvoiceType keeps the type the header was sent with ('I', 'O', 'A', or at ZEKPO 'IPD' and
-- 'OPD'); PatientType stays the key's series ('O' for the out-patient series, else 'I'), so the
-- stamps, written before the header, share it.
ALTER TABLE Billing..tbVelkInvoiceMaster ADD InvoiceType varchar(3) NULL;
ALTER TABLE Billing..tbVelkInvoiceMaster ADD Sender varchar(60) NULL;       -- the user's name
ALTER TABLE Billing..tbVelkInvoiceMaster ADD Officer varchar(60) NULL;      -- the company's officer
ALTER TABLE Billing..tbVelkInvoiceMaster ADD TotalAmount money NULL;        -- the sum transmitted
ALTER TABLE Billing..tbVelkInvoiceMaster ADD BegBalance money NULL;
ALTER TABLE Billing..tbVelkInvoiceMaster ADD BalanceDate datetime NULL;
-- The receipt: who received it and when, then a second date and text (a follow-up).
ALTER TABLE Billing..tbVelkInvoiceMaster ADD ReceivedBy varchar(60) NULL;
ALTER TABLE Billing..tbVelkInvoiceMaster ADD DateReceived datetime NULL;
ALTER TABLE Billing..tbVelkInvoiceMaster ADD DateReceived2 datetime NULL;
ALTER TABLE Billing..tbVelkInvoiceMaster ADD ReceivedBy2 varchar(60) NULL;
CREATE INDEX ixVelkInvoiceMaster_Account ON Billing..tbVelkInvoiceMaster (AccountNum, Status);

-- When each admission was stamped.
ALTER TABLE Billing..tbVelkInvoiceDetail ADD StampedDate datetime NULL;

-- Transmittals whose endorsement was asked for: their reprints say so. The number is the
-- stored (plain) form; the reference is what the request was sent with.
CREATE TABLE Billing..tbEndorsementReprint (
    InvoiceNumber   varchar(10)  NOT NULL,
    PatientType     char(1)      NOT NULL,
    Reference       varchar(40)  NULL,
    RequestDate     datetime     NULL
);
CREATE INDEX ixEndorsementReprint_Invoice ON Billing..tbEndorsementReprint (InvoiceNumber);

-- Remarks printed with a transmittal (site RWZ).
CREATE TABLE Billing..tbVelkTransmittalRemarks (
    InvoiceNum      varchar(10)  NOT NULL PRIMARY KEY,
    Remarks         varchar(255) NULL
);

-- The form-3 statement of an out-patient transmittal (site TARQ): one row per stamped visit,
-- the doctors' fees counted only when asked to include them.
CREATE TABLE Billing..tbVelkBillingStatementForm3 (
    InvoiceNum      varchar(10)  NOT NULL,
    IDNum           varchar(10)  NOT NULL,
    AccountNum      varchar(10)  NULL,
    HospitalBill    money        NULL,
    ProfessionalFee money        NULL,
    IncludePF       char(1)      NULL,
    PRIMARY KEY (InvoiceNum, IDNum)
);

-- The lines a transmittal prints: one per stamp, with the patient, the company and the amounts
-- as transmitted, and the header's type and status.
CREATE VIEW Billing..vwVelkTransmittalLines AS
SELECT D.InvoiceNum, D.PatientType, H.InvoiceType, H.InvoiceDate, H.Status, H.AccountNum AS InvoiceAccount,
       D.IDNum, V.HospNum,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,
       V.AdmDate, V.DcrDate, D.AccountNum, C.Company, C.Class,
       isnull(D.HospitalBill, 0) AS HospitalBill, isnull(D.ProfessionalFee, 0) AS ProfessionalFee,
       isnull(D.HospitalBill, 0) + isnull(D.ProfessionalFee, 0) AS Amount,
       H.Sender, H.ReceivedBy, H.DateReceived, H.DateReceived2, H.ReceivedBy2, H.BegBalance, H.BalanceDate,
       R.Remarks
FROM Billing..tbVelkInvoiceDetail D
JOIN Billing..tbVelkInvoiceMaster H ON H.InvoiceNum = D.InvoiceNum AND H.PatientType = D.PatientType
LEFT JOIN Billing..tbVelkMaster V ON V.IDNum = D.IDNum
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = V.HospNum
LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = D.AccountNum
LEFT JOIN Billing..tbVelkTransmittalRemarks R ON R.InvoiceNum = D.InvoiceNum;

-- What each live transmittal's stamps still owe: the account's share now (the primary's is the
-- balance less the other slots' stored shares, another slot's its stored share) beside what
-- was transmitted; the difference is what was paid or credited since.
CREATE VIEW Billing..vwVelkUnpaidByInvoice AS
SELECT L.InvoiceNum, L.PatientType, L.InvoiceDate, L.InvoiceAccount, L.AccountNum, L.Company, L.IDNum, L.PatientName,
       L.DcrDate, L.Amount AS Transmitted, B.Balance, L.Amount - B.Balance AS PaidSince
FROM Billing..vwVelkTransmittalLines L
JOIN (SELECT D.IDNum, D.AccountNum,
             CASE WHEN D.AccountNum = M.Account1 THEN isnull(M.HospBill1, 0) + isnull(M.ProfFee1, 0)
                  WHEN D.AccountNum = M.Account2 THEN isnull(M.HospBill2, 0) + isnull(M.ProfFee2, 0)
                  WHEN D.AccountNum = M.Account3 THEN isnull(M.HospBill3, 0) + isnull(M.ProfFee3, 0)
                  WHEN D.AccountNum = M.Account4 THEN isnull(M.HospBill4, 0) + isnull(M.ProfFee4, 0)
                  WHEN D.AccountNum = M.Account5 THEN isnull(M.HospBill5, 0) + isnull(M.ProfFee5, 0)
                  ELSE isnull((SELECT sum(S.SignedAmount) FROM Billing..vwVelkSignedLines S WHERE S.IDNum = D.IDNum), 0)
                       - isnull(M.HospBill1, 0) - isnull(M.ProfFee1, 0) - isnull(M.HospBill2, 0) - isnull(M.ProfFee2, 0)
                       - isnull(M.HospBill3, 0) - isnull(M.ProfFee3, 0) - isnull(M.HospBill4, 0) - isnull(M.ProfFee4, 0)
                       - isnull(M.HospBill5, 0) - isnull(M.ProfFee5, 0) END AS Balance
      FROM (SELECT DISTINCT IDNum, AccountNum FROM Billing..tbVelkInvoiceDetail) D
      LEFT JOIN Billing..tbVelkMultipleCompanyMaster M ON M.IDNum = D.IDNum) B
  ON B.IDNum = L.IDNum AND B.AccountNum = L.AccountNum
WHERE isnull(L.Status, '') <> 'C';
