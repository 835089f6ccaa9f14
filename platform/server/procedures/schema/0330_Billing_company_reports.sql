-- What the company statements, agings and date-range reports keep and read.

-- The aging of one company's accounts as last recomputed: one row per admission or visit with
-- a balance at the as-of date, the balance in the bucket of the age of its discharge (a visit:
-- its date). Replaced whole, per account, by sp_BILLING_RepAgingRecompute_ByAccount.
CREATE TABLE Billing..tbVelkRepAging (
    AccountNum      varchar(10)  NOT NULL,
    IDNum           varchar(10)  NOT NULL,
    PatientType     char(1)      NULL,
    HospNum         varchar(8)   NULL,
    PatientName     varchar(160) NULL,
    Company         varchar(100) NULL,
    DcrDate         datetime     NULL,
    BeginDate       datetime     NULL,
    AsOfDate        datetime     NULL,
    Balance         money        NULL,
    Bucket1         money        NULL,   -- under 30 days
    Bucket2         money        NULL,   -- under 60
    Bucket3         money        NULL,   -- under 90
    Bucket4         money        NULL,   -- under 120
    Bucket5         money        NULL,   -- 120 days and over
    PRIMARY KEY (AccountNum, IDNum)
);

-- The saved figures of the credit-and-collection report, per account and month (the first
-- of the month). A missing figure stays NULL: it was never loaded.
CREATE TABLE Billing..tbVelkCreditAndCollectionReportForGNW (
    AccountNum       varchar(10)  NOT NULL,
    ReportMonth      datetime     NOT NULL,
    BeginningBalance money        NULL,
    AR               money        NULL,
    Collection       money        NULL,
    PRIMARY KEY (AccountNum, ReportMonth)
);

-- What each company is owed on each receivable account, as lines: every charge line of the
-- account under its own (primary) company, and for an account split among companies one line
-- per other company with its stored share and one taking the sum of those shares from the
-- primary's. The overall company statements and the agings sum these per patient (Charges add,
-- Credits take away, by the sign of each line's code), so each company sees its own share.
CREATE VIEW Billing..vwVelkCompanyStatementLines AS
SELECT S.IDNum, V.HospNum, CASE WHEN T.PatientType = 'O' THEN 'O' ELSE 'I' END AS PatientType,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,
       V.AccountNum, isnull(C.Company, 'PERSONAL') AS Company, C.Class,
       CASE WHEN C.AccountNum IS NULL THEN 0 ELSE 1 END AS IsCompany, V.AdmDate, V.DcrDate,
       isnull(V.DcrDate, V.AdmDate) AS AgingDate, T.TransDate, T.RevenueID, T.DrCr,
       CASE WHEN T.DrCr = 'P' THEN 0 ELSE S.SignedAmount END AS HospitalAmount,
       CASE WHEN T.DrCr = 'P' THEN S.SignedAmount ELSE 0 END AS FeeAmount,
       CASE WHEN S.SignedAmount > 0 THEN S.SignedAmount ELSE 0 END AS Charges,
       CASE WHEN S.SignedAmount < 0 THEN -S.SignedAmount ELSE 0 END AS Credits,
       CASE WHEN T.RevenueID = 'SD' THEN -S.SignedAmount ELSE 0 END AS SalaryDeductions,
       S.SignedAmount
FROM Billing..vwVelkSignedLines S
JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID
JOIN Billing..tbVelkMaster V ON V.IDNum = S.IDNum
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = V.HospNum
LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = V.AccountNum
UNION ALL
SELECT X.IDNum, V.HospNum,
       CASE WHEN EXISTS (SELECT 1 FROM Patient_Data..tbPatient P WHERE P.IDNum = X.IDNum) THEN 'I' ELSE 'O' END AS PatientType,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,
       X.AccountNum, isnull(C.Company, 'PERSONAL') AS Company, C.Class,
       CASE WHEN C.AccountNum IS NULL THEN 0 ELSE 1 END AS IsCompany, V.AdmDate, V.DcrDate,
       isnull(V.DcrDate, V.AdmDate) AS AgingDate, V.AdmDate AS TransDate, 'SHARE' AS RevenueID, 'S' AS DrCr,
       X.Hosp AS HospitalAmount, X.Fee AS FeeAmount,
       CASE WHEN X.Hosp + X.Fee > 0 THEN X.Hosp + X.Fee ELSE 0 END AS Charges,
       CASE WHEN X.Hosp + X.Fee < 0 THEN -(X.Hosp + X.Fee) ELSE 0 END AS Credits,
       0 AS SalaryDeductions, X.Hosp + X.Fee AS SignedAmount
FROM (
      SELECT M.IDNum, M.Account1 AS AccountNum, isnull(M.HospBill1, 0) AS Hosp, isnull(M.ProfFee1, 0) AS Fee
      FROM Billing..tbVelkMultipleCompanyMaster M WHERE isnull(M.Account1, '') <> ''
      UNION ALL
      SELECT M.IDNum, M.Account2 AS AccountNum, isnull(M.HospBill2, 0) AS Hosp, isnull(M.ProfFee2, 0) AS Fee
      FROM Billing..tbVelkMultipleCompanyMaster M WHERE isnull(M.Account2, '') <> ''
      UNION ALL
      SELECT M.IDNum, M.Account3 AS AccountNum, isnull(M.HospBill3, 0) AS Hosp, isnull(M.ProfFee3, 0) AS Fee
      FROM Billing..tbVelkMultipleCompanyMaster M WHERE isnull(M.Account3, '') <> ''
      UNION ALL
      SELECT M.IDNum, M.Account4 AS AccountNum, isnull(M.HospBill4, 0) AS Hosp, isnull(M.ProfFee4, 0) AS Fee
      FROM Billing..tbVelkMultipleCompanyMaster M WHERE isnull(M.Account4, '') <> ''
      UNION ALL
      SELECT M.IDNum, M.Account5 AS AccountNum, isnull(M.HospBill5, 0) AS Hosp, isnull(M.ProfFee5, 0) AS Fee
      FROM Billing..tbVelkMultipleCompanyMaster M WHERE isnull(M.Account5, '') <> ''
      UNION ALL
      SELECT M.IDNum, V.AccountNum, -(CASE WHEN isnull(M.Account1, '') <> '' THEN isnull(M.HospBill1, 0) ELSE 0 END + CASE WHEN isnull(M.Account2, '') <> '' THEN isnull(M.HospBill2, 0) ELSE 0 END + CASE WHEN isnull(M.Account3, '') <> '' THEN isnull(M.HospBill3, 0) ELSE 0 END + CASE WHEN isnull(M.Account4, '') <> '' THEN isnull(M.HospBill4, 0) ELSE 0 END + CASE WHEN isnull(M.Account5, '') <> '' THEN isnull(M.HospBill5, 0) ELSE 0 END) AS Hosp,
             -(CASE WHEN isnull(M.Account1, '') <> '' THEN isnull(M.ProfFee1, 0) ELSE 0 END + CASE WHEN isnull(M.Account2, '') <> '' THEN isnull(M.ProfFee2, 0) ELSE 0 END + CASE WHEN isnull(M.Account3, '') <> '' THEN isnull(M.ProfFee3, 0) ELSE 0 END + CASE WHEN isnull(M.Account4, '') <> '' THEN isnull(M.ProfFee4, 0) ELSE 0 END + CASE WHEN isnull(M.Account5, '') <> '' THEN isnull(M.ProfFee5, 0) ELSE 0 END) AS Fee
      FROM Billing..tbVelkMultipleCompanyMaster M JOIN Billing..tbVelkMaster V ON V.IDNum = M.IDNum
     ) X
JOIN Billing..tbVelkMaster V ON V.IDNum = X.IDNum
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = V.HospNum
LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = X.AccountNum;

-- The live transmittals' stamps with their header (who sent them, the type) and what each
-- still owes: the transmittal agings, the lists of transmitted statements, the HMO ledger and
-- the endorsement reports read it.
CREATE VIEW Billing..vwVelkTransmittedAccounts AS
SELECT U.InvoiceNum, U.PatientType, H.InvoiceType, U.InvoiceDate, H.UserID, H.Sender, U.InvoiceAccount,
       isnull(IC.Company, B.BusinessClass) AS InvoiceName, U.AccountNum, U.Company, C.Class, U.IDNum, U.PatientName,
       U.DcrDate, U.Transmitted, U.PaidSince, U.Balance
FROM Billing..vwVelkUnpaidByInvoice U
JOIN Billing..tbVelkInvoiceMaster H ON H.InvoiceNum = U.InvoiceNum AND H.PatientType = U.PatientType
LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = U.AccountNum
LEFT JOIN Build_File..tbCoCompany IC ON IC.AccountNum = U.InvoiceAccount
LEFT JOIN Build_File..tbCoBusinessClass B ON B.Code = U.InvoiceAccount;

-- Company payments allocated to accounts: 'CP' lines (hospital bill) and 'FP' lines (doctors'
-- fees), each under the receipt it came from.
CREATE VIEW Billing..vwVelkAllocatedPayments AS
SELECT T.LineID, T.RevenueID, CASE WHEN T.RevenueID = 'FP' THEN 'P' ELSE 'H' END AS Kind, T.RefNum AS ReceiptNum,
       isnull(T.ORDate, T.TransDate) AS PaymentDate, T.TransDate, T.IDNum, T.HospNum, T.ItemID AS DoctorID,
       isnull(D.LastName, '') + ', ' + isnull(D.FirstName, '') AS DoctorName,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,
       V.AccountNum, isnull(C.Company, 'PERSONAL') AS Company, T.Amount, T.UserID
FROM Billing..tbVelkTransactions T
JOIN Billing..tbVelkMaster V ON V.IDNum = T.IDNum
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = T.HospNum
LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = V.AccountNum
LEFT JOIN Build_File..tbCoDoctor D ON D.DoctorID = T.ItemID
WHERE T.RevenueID IN ('CP', 'FP');
