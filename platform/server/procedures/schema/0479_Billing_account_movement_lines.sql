-- The lines of an account's admissions and visits as the receivable movement reports read them.
-- Each company's share comes from the company statement lines, so that the movements agree with
-- the company statements and agings; a personal account's code is the patient's hospital number
-- (tbVelkMaster.AccountNum holds it). PHICShare is the PHIC benefit the bill counted on (the
-- benefit lines, as positive amounts); what PHIC has paid of it comes as lines of their own
-- (PHICPaid), dated when the payment was posted, which move no balance of the account.
CREATE VIEW Billing..vwVelkAccountMovementLines AS
SELECT L.IDNum, L.HospNum, L.PatientType, L.PatientName, L.AccountNum, L.Company, L.AdmDate, L.DcrDate,
       L.AgingDate, L.TransDate, L.RevenueID, isnull(R.ItemName, L.RevenueID) AS RevenueName, L.DrCr,
       L.HospitalAmount, L.FeeAmount, L.SignedAmount,
       CASE WHEN R.PHICBenefit IS NULL THEN 0 ELSE -L.SignedAmount END AS PHICShare,
       0 AS PHICPaid
FROM Billing..vwVelkCompanyStatementLines L
LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = L.RevenueID
UNION ALL
SELECT P.IDNum, V.HospNum,
       CASE WHEN EXISTS (SELECT 1 FROM Patient_Data..tbPatient T WHERE T.IDNum = P.IDNum) THEN 'I' ELSE 'O' END AS PatientType,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,
       V.AccountNum, isnull(C.Company, 'PERSONAL') AS Company, V.AdmDate, V.DcrDate,
       isnull(V.DcrDate, V.AdmDate) AS AgingDate, P.PostedAt AS TransDate, 'PHIC' AS RevenueID,
       'PHIC PAYMENT ' + isnull(P.RefNum, '') AS RevenueName, 'C' AS DrCr,
       0 AS HospitalAmount, 0 AS FeeAmount, 0 AS SignedAmount, 0 AS PHICShare, isnull(P.Amount, 0) AS PHICPaid
FROM Billing..tbVelkMedicarePayment P
JOIN Billing..tbVelkMaster V ON V.IDNum = P.IDNum
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = V.HospNum
LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = V.AccountNum;
