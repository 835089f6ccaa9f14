-- What the collection reports of the accounts read: the payments as collected, the refund
-- vouchers with their encounter, each receivable account's balances and the charges posted.
-- Every figure is summed from the lines when read; nothing here stores a balance.

-- Every payment posted, whoever pays it: the patient's or the company's payment, the doctors'
-- fees paid, deposits and salary deductions, under its receipt, with the day, month and year
-- it was collected and the dates of the admission or visit it was paid on (a confinement not
-- yet discharged has no discharge date). IsFee marks the doctors' fees, which the over-all
-- collection prints only when asked. A correction is a negated line and counts against its
-- payment. It groups nothing: a filter on the posting date or the account reaches the lines.
CREATE VIEW Billing..vwVelkCollectionLines AS
SELECT T.LineID, T.TransDate,
       convert(datetime, convert(varchar(10), T.TransDate, 101), 101) AS CollectionDay,
       year(T.TransDate) AS CollectionYear, month(T.TransDate) AS CollectionMonth,
       year(T.TransDate) * 100 + month(T.TransDate) AS CollectionPeriod,
       T.RefNum, T.RevenueID, isnull(R.ItemName, T.RevenueID) AS Kind,
       CASE WHEN T.DrCr = 'P' THEN 1 ELSE 0 END AS IsFee,
       CASE WHEN P.IDNum IS NULL THEN 'O' ELSE 'I' END AS PatientType,
       T.IDNum, T.HospNum,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,
       T.AccountNum,
       CASE WHEN C.AccountNum IS NULL THEN 'PERSONAL' ELSE C.Company END AS AccountName,
       coalesce(P.AdmDate, O.AdmDate) AS AdmDate, coalesce(P.DcrDate, O.DcrDate) AS DcrDate,
       T.Amount
FROM Billing..tbVelkTransactions T
LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = T.RevenueID
LEFT JOIN Patient_Data..tbPatient P ON P.IDNum = T.IDNum
LEFT JOIN Patient_Data..tbOutPatient O ON O.IDNum = T.IDNum
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = T.HospNum
LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = T.AccountNum
WHERE T.RevenueID IN ('PY', 'CP', 'FP', 'DP', 'SD', 'SF');

-- The refund vouchers with the admission or visit they were drawn on: its patient type and its
-- discharge, by which the refunds report may sort.
CREATE VIEW Billing..vwVelkRefundLines AS
SELECT V.VoucherNum, V.IDNum, V.HospNum, V.PatientName, V.AccountNum, V.AccountName,
       V.RefundType, V.RefundTypeName, V.DoctorName, V.Recipient, V.TransDate,
       V.GrossAmount, V.WithholdingTax, V.RefundAmount,
       CASE WHEN P.IDNum IS NULL THEN 'O' ELSE 'I' END AS PatientType,
       coalesce(P.AdmDate, O.AdmDate) AS AdmDate, coalesce(P.DcrDate, O.DcrDate) AS DcrDate
FROM Billing..vwVelkRefundVoucher V
LEFT JOIN Patient_Data..tbPatient P ON P.IDNum = V.IDNum
LEFT JOIN Patient_Data..tbOutPatient O ON O.IDNum = V.IDNum;

-- Each receivable account with its balances, summed from its own lines by the one Sign rule of
-- vwVelkReceivableLines: what was charged on each side, what took it away, and what is left
-- (the hospital bill, the doctors' fees, the whole). The accounts are listed from the account
-- file and each sum is a subquery of the account, so that a filter on the account, the patient
-- or the company reaches the tables. The open items, the confinement balances, the out-patient
-- account status and the detailed receivables read it.
CREATE VIEW Billing..vwVelkAccountBalances AS
SELECT V.IDNum, V.HospNum,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,
       V.AccountNum,
       CASE WHEN C.AccountNum IS NULL THEN 'PERSONAL' ELSE C.Company END AS AccountName,
       CASE WHEN C.AccountNum IS NULL THEN '' ELSE isnull(C.Class, '') END AS ClassCode,
       CASE WHEN C.AccountNum IS NULL THEN 'PERSONAL'
            ELSE isnull(B.BusinessClass, CASE WHEN isnull(C.Class, '') = '' THEN 'NO BUSINESS CLASS' ELSE C.Class END) END
           AS BusinessClass,
       CASE WHEN P.IDNum IS NULL THEN 'O' ELSE 'I' END AS PatientType,
       V.AdmDate, V.DcrDate,
       isnull((SELECT sum(L.HospitalCharge) FROM Billing..vwVelkReceivableLines L WHERE L.IDNum = V.IDNum), 0) AS HospitalCharges,
       isnull((SELECT sum(L.FeeCharge) FROM Billing..vwVelkReceivableLines L WHERE L.IDNum = V.IDNum), 0) AS FeeCharges,
       isnull((SELECT sum(L.Credit) FROM Billing..vwVelkReceivableLines L WHERE L.IDNum = V.IDNum), 0) AS Payments,
       isnull((SELECT sum(L.PHIC) FROM Billing..vwVelkReceivableLines L WHERE L.IDNum = V.IDNum), 0) AS PHIC,
       isnull((SELECT sum(L.HospitalAmount) FROM Billing..vwVelkReceivableLines L WHERE L.IDNum = V.IDNum), 0) AS HospitalBalance,
       isnull((SELECT sum(L.FeeAmount) FROM Billing..vwVelkReceivableLines L WHERE L.IDNum = V.IDNum), 0) AS FeeBalance,
       isnull((SELECT sum(L.SignedAmount) FROM Billing..vwVelkReceivableLines L WHERE L.IDNum = V.IDNum), 0) AS Balance
FROM Billing..tbVelkMaster V
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = V.HospNum
LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = V.AccountNum
LEFT JOIN Build_File..tbCoBusinessClass B ON B.Code = C.Class
LEFT JOIN Patient_Data..tbPatient P ON P.IDNum = V.IDNum;

-- The charges posted (lines that add to a bill, hospital or doctors' side), with the day they
-- were posted and the paying account's business class, for the daily charges reports.
CREATE VIEW Billing..vwVelkChargeLines AS
SELECT L.LineID, L.TransDate, convert(datetime, convert(varchar(10), L.TransDate, 101), 101) AS ChargeDay,
       L.IDNum, L.HospNum, L.PatientName, L.PatientType, L.RefNum,
       L.RevenueID, isnull(L.RevenueName, L.RevenueID) AS Department, L.Description, L.Quantity,
       L.SignedAmount AS Amount, L.BillPart,
       L.AccountNum, L.AccountName,
       isnull(C.Class, '') AS ClassCode,
       CASE WHEN C.AccountNum IS NULL THEN 'PERSONAL'
            ELSE isnull(B.BusinessClass, CASE WHEN isnull(C.Class, '') = '' THEN 'NO BUSINESS CLASS' ELSE C.Class END) END
           AS BusinessClass
FROM Billing..vwVelkReportLines L
LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = L.AccountNum
LEFT JOIN Build_File..tbCoBusinessClass B ON B.Code = C.Class
WHERE L.DrCr IN ('D', 'P') AND L.SignedAmount > 0;
