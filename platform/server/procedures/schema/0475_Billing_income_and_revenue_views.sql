-- The income of the companies in a period: every charge line of a company account (hospital
-- bill and doctors' fees), with the patient type of the line, so that the income reports sum
-- what the accounts were charged, never a stored total.
CREATE VIEW Billing..vwVelkCompanyIncomeLines AS
SELECT T.LineID, T.IDNum, V.HospNum,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,
       C.AccountNum, C.Company, isnull(C.Class, '') AS ClassCode,
       isnull(B.BusinessClass, CASE WHEN isnull(C.Class, '') = '' THEN 'NO BUSINESS CLASS' ELSE C.Class END) AS BusinessClass,
       CASE WHEN T.PatientType = 'O' THEN 'O' ELSE 'I' END AS PatientType,
       CASE WHEN T.PatientType = 'O' THEN 'OUT-PATIENT' ELSE 'IN-PATIENT' END AS PatientTypeName,
       V.AdmDate, V.DcrDate, T.TransDate, T.RevenueID,
       CASE WHEN T.DrCr = 'P' THEN 0 ELSE T.Amount END AS HospitalCharge,
       CASE WHEN T.DrCr = 'P' THEN T.Amount ELSE 0 END AS FeeCharge,
       T.Amount AS Income
FROM Billing..tbVelkTransactions T
JOIN Billing..tbVelkMaster V ON V.IDNum = T.IDNum
JOIN Build_File..tbCoCompany C ON C.AccountNum = V.AccountNum
LEFT JOIN Build_File..tbCoBusinessClass B ON B.Code = C.Class
LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = T.RevenueID
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = V.HospNum
WHERE T.DrCr IN ('D', 'P') AND isnull(R.Sign, 1) > 0;

-- The rebates the companies were given: the company discount lines of their accounts.
CREATE VIEW Billing..vwVelkCompanyRebateLines AS
SELECT T.LineID, T.IDNum, V.HospNum,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,
       C.AccountNum, C.Company, isnull(C.Class, '') AS ClassCode,
       isnull(B.BusinessClass, CASE WHEN isnull(C.Class, '') = '' THEN 'NO BUSINESS CLASS' ELSE C.Class END) AS BusinessClass,
       CASE WHEN T.PatientType = 'O' THEN 'O' ELSE 'I' END AS PatientType,
       V.DcrDate, T.TransDate, isnull(T.RefNum, '') AS RefNum, T.RevenueID, R.ItemName AS Revenue, T.Amount
FROM Billing..tbVelkTransactions T
JOIN Billing..tbVelkMaster V ON V.IDNum = T.IDNum
JOIN Build_File..tbCoCompany C ON C.AccountNum = V.AccountNum
LEFT JOIN Build_File..tbCoBusinessClass B ON B.Code = C.Class
LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = T.RevenueID
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = V.HospNum
WHERE T.RevenueID IN ('CD', 'CO');

-- The companies' payments, one line per account paid on an official receipt: the receipt's
-- date is the one entered by hand where there is one.
CREATE VIEW Billing..vwVelkCompanyReceiptLines AS
SELECT T.LineID, isnull(T.RefNum, '') AS ORNumber, isnull(T.ORDate, T.TransDate) AS ORDate, T.TransDate,
       C.AccountNum, C.Company, isnull(C.Class, '') AS ClassCode,
       isnull(B.BusinessClass, CASE WHEN isnull(C.Class, '') = '' THEN 'NO BUSINESS CLASS' ELSE C.Class END) AS BusinessClass,
       T.IDNum, V.HospNum,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,
       CASE WHEN T.PatientType = 'O' THEN 'O' ELSE 'I' END AS PatientType, V.DcrDate, T.Amount
FROM Billing..tbVelkTransactions T
JOIN Billing..tbVelkMaster V ON V.IDNum = T.IDNum
JOIN Build_File..tbCoCompany C ON C.AccountNum = V.AccountNum
LEFT JOIN Build_File..tbCoBusinessClass B ON B.Code = C.Class
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = V.HospNum
WHERE T.RevenueID = 'CP';

-- The revenue charges of each day. Gross is what the revenue centres charged; net deducts the
-- same code's corrections (its credit lines) and the discounts given on the code, so that the
-- net of a code is what it still earns. A discount has no date of its own: it counts on the
-- day of the code's last charge to the account. A rental ("28") carries the withholding tax
-- posted with it (the "WT" line of the same document), for the reports that include it.
CREATE VIEW Billing..vwVelkRevenueChargeLines AS
SELECT T.LineID, T.IDNum, CASE WHEN T.PatientType = 'O' THEN 'O' ELSE 'I' END AS PatientType,
       T.TransDate, T.RevenueID, isnull(R.ItemName, T.RevenueID) AS Revenue, isnull(T.RefNum, '') AS Document,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,
       CASE WHEN T.DrCr = 'C' THEN 0 ELSE T.Amount END AS Gross,
       CASE WHEN T.DrCr = 'C' THEN T.Amount ELSE 0 END AS Corrections,
       0.0 AS Discount,
       CASE WHEN T.DrCr = 'C' THEN -T.Amount ELSE T.Amount END AS Net,
       CASE WHEN T.RevenueID = '28'
            THEN isnull((SELECT sum(W.Amount) FROM Billing..tbVelkTransactions W
                         WHERE W.IDNum = T.IDNum AND W.RefNum = T.RefNum AND W.RevenueID = 'WT'), 0)
            ELSE 0 END AS WTax
FROM Billing..tbVelkTransactions T
JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = T.RevenueID
JOIN Billing..tbVelkMaster V ON V.IDNum = T.IDNum
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = V.HospNum
WHERE R.Sign > 0 AND R.DrCr = 'D' AND T.DrCr IN ('D', 'C')
UNION ALL
SELECT -D.ItemRowID, D.IDNum, max(CASE WHEN T.PatientType = 'O' THEN 'O' ELSE 'I' END),
       max(T.TransDate), D.RevenueID, isnull(max(R.ItemName), D.RevenueID), 'DISCOUNT',
       isnull(max(M.LastName), '') + ', ' + isnull(max(M.FirstName), '') + ' ' + isnull(max(M.MiddleName), ''),
       0, 0, max(D.Discount), -max(D.Discount), 0
FROM Billing..tbVelkDiscountedItems D
JOIN Billing..tbVelkTransactions T ON T.IDNum = D.IDNum AND T.RevenueID = D.RevenueID AND T.DrCr = 'D'
LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = D.RevenueID
JOIN Billing..tbVelkMaster V ON V.IDNum = D.IDNum
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = V.HospNum
WHERE isnull(D.Discount, 0) <> 0
GROUP BY D.ItemRowID, D.IDNum, D.RevenueID;
