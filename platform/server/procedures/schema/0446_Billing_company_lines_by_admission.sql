-- The period reports of the receivable accounts (the Summary of Accounts, the fiscal aging
-- breakdown, the detail aging) sum every line of the hospital per admission. Read through the
-- company statement lines, each of the hundreds of thousands of lines first takes its patient's
-- name and its company and is then sorted; summed per admission straight from the lines' index,
-- the names and companies are looked up once per admission instead. These views give the two
-- halves of the company lines for that: the lines with their date, and the shares of the
-- accounts split among companies.

-- The signed line as before, with its date, so that a sum up to a day still reads nothing but
-- the cut-off index (IDNum, TransDate, RevenueID, DrCr, Amount).
DROP VIEW Billing..vwVelkSignedLines;
CREATE VIEW Billing..vwVelkSignedLines AS
SELECT T.LineID, T.IDNum, T.RevenueID, T.DrCr,
       T.Amount * CASE WHEN R.Sign < 0 THEN -1 WHEN R.Sign > 0 THEN 1
                       WHEN T.DrCr = 'C' THEN -1 ELSE 1 END AS SignedAmount,
       R.PHICBenefit, T.TransDate
FROM Billing..tbVelkTransactions T
LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = T.RevenueID;

-- What the companies of a split account hold of it: one row per other company with its stored
-- share, and one for the primary company taking the sum of those shares away, dated on the
-- admission day, aged from the discharge (a visit: its day) as the lines are. Added to the admission's own lines under its account, they give each company
-- its share, the primary's computed when read.
CREATE VIEW Billing..vwVelkCompanyShares AS
SELECT X.IDNum, X.AccountNum, V.AdmDate AS TransDate, X.Hosp AS HospitalAmount, X.Fee AS FeeAmount,
       X.Hosp + X.Fee AS SignedAmount, isnull(V.DcrDate, V.AdmDate) AS AgingDate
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
JOIN Billing..tbVelkMaster V ON V.IDNum = X.IDNum;

-- The company statement lines as before, their shares read from the view above.
DROP VIEW Billing..vwVelkCompanyStatementLines;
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
       isnull(V.DcrDate, V.AdmDate) AS AgingDate, X.TransDate, 'SHARE' AS RevenueID, 'S' AS DrCr,
       X.HospitalAmount, X.FeeAmount,
       CASE WHEN X.SignedAmount > 0 THEN X.SignedAmount ELSE 0 END AS Charges,
       CASE WHEN X.SignedAmount < 0 THEN -X.SignedAmount ELSE 0 END AS Credits,
       0 AS SalaryDeductions, X.SignedAmount
FROM Billing..vwVelkCompanyShares X
JOIN Billing..tbVelkMaster V ON V.IDNum = X.IDNum
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = V.HospNum
LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = X.AccountNum;
