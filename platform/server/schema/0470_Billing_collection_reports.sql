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
       isnull(T.RefNum, '') AS RefNum, T.RevenueID, isnull(R.ItemName, T.RevenueID) AS Kind,
       CASE WHEN T.DrCr = 'P' THEN 1 ELSE 0 END AS IsFee,
       CASE WHEN P.IDNum IS NULL THEN 'O' ELSE 'I' END AS PatientType,
       T.IDNum, T.HospNum,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,
       isnull(T.AccountNum, '') AS AccountNum,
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
SELECT V.VoucherNum, V.IDNum, V.HospNum, V.PatientName, isnull(V.AccountNum, '') AS AccountNum, V.AccountName,
       V.RefundType, V.RefundTypeName, V.DoctorName, V.Recipient, V.TransDate,
       V.GrossAmount, V.WithholdingTax, V.RefundAmount,
       CASE WHEN P.IDNum IS NULL THEN 'O' ELSE 'I' END AS PatientType,
       coalesce(P.AdmDate, O.AdmDate) AS AdmDate, coalesce(P.DcrDate, O.DcrDate) AS DcrDate
FROM Billing..vwVelkRefundVoucher V
LEFT JOIN Patient_Data..tbPatient P ON P.IDNum = V.IDNum
LEFT JOIN Patient_Data..tbOutPatient O ON O.IDNum = V.IDNum;

-- Each receivable account with its balances, summed from its lines by the one Sign rule of
-- vwVelkReceivableLines: what was charged on each side, what took it away, and what is left
-- (the hospital bill, the doctors' fees, the whole). The open items, the confinement balances
-- and the out-patient account status read it.
CREATE VIEW Billing..vwVelkAccountBalances AS
SELECT L.IDNum, max(L.HospNum) AS HospNum, max(L.PatientName) AS PatientName,
       max(isnull(L.AccountNum, '')) AS AccountNum, max(L.AccountName) AS AccountName,
       max(L.ClassCode) AS ClassCode, max(L.BusinessClass) AS BusinessClass,
       max(CASE WHEN P.IDNum IS NULL THEN 'O' ELSE 'I' END) AS PatientType,
       max(L.AdmDate) AS AdmDate, max(L.DcrDate) AS DcrDate,
       sum(L.HospitalCharge) AS HospitalCharges, sum(L.FeeCharge) AS FeeCharges,
       sum(L.Credit) AS Payments, sum(L.PHIC) AS PHIC,
       sum(L.HospitalAmount) AS HospitalBalance, sum(L.FeeAmount) AS FeeBalance,
       sum(L.SignedAmount) AS Balance
FROM Billing..vwVelkReceivableLines L
LEFT JOIN Patient_Data..tbPatient P ON P.IDNum = L.IDNum
GROUP BY L.IDNum;

-- The charges posted (lines that add to a bill, hospital or doctors' side), with the day they
-- were posted and the paying account's business class, for the daily charges reports.
CREATE VIEW Billing..vwVelkChargeLines AS
SELECT L.LineID, L.TransDate, convert(datetime, convert(varchar(10), L.TransDate, 101), 101) AS ChargeDay,
       L.IDNum, L.HospNum, L.PatientName, isnull(L.PatientType, '') AS PatientType, isnull(L.RefNum, '') AS RefNum,
       L.RevenueID, isnull(L.RevenueName, L.RevenueID) AS Department, L.Description, L.Quantity,
       L.SignedAmount AS Amount, L.BillPart,
       isnull(L.AccountNum, '') AS AccountNum, L.AccountName,
       isnull(C.Class, '') AS ClassCode,
       CASE WHEN C.AccountNum IS NULL THEN 'PERSONAL'
            ELSE isnull(B.BusinessClass, CASE WHEN isnull(C.Class, '') = '' THEN 'NO BUSINESS CLASS' ELSE C.Class END) END
           AS BusinessClass
FROM Billing..vwVelkReportLines L
LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = L.AccountNum
LEFT JOIN Build_File..tbCoBusinessClass B ON B.Code = C.Class
WHERE L.DrCr IN ('D', 'P') AND L.SignedAmount > 0;
