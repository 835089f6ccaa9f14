-- The company statement lines as before, each line with its LineID (the shares of a split
-- account, which are no stored line, with none). A statement that lists an admission's lines
-- in posting order needs it for the lines posted in the same minute: their date alone leaves
-- their order to however the lines were read.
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
       S.SignedAmount, S.LineID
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
       0 AS SalaryDeductions, X.SignedAmount, NULL AS LineID
FROM Billing..vwVelkCompanyShares X
JOIN Billing..tbVelkMaster V ON V.IDNum = X.IDNum
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = V.HospNum
LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = X.AccountNum;
