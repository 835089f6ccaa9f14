-- The staff benefits' lines keep their line number, so that a report reading one employee's
-- admissions at a time through their lines' index still prints a day's lines in the order they
-- were posted: read through the date's index, lines of the same moment come in that order.
DROP VIEW Billing..vwVelkMedicalStaffBenefits;
CREATE VIEW Billing..vwVelkMedicalStaffBenefits AS
SELECT A.AccountNum, A.Employee, A.Department, V.IDNum, V.HospNum,
       isnull(P.LastName, '') + ', ' + isnull(P.FirstName, '') + ' ' + isnull(P.MiddleName, '') AS PatientName,
       T.RevenueID, T.ItemID, T.TransDate, S.SignedAmount AS Charges, A.BenefitRate,
       round(S.SignedAmount * A.BenefitRate / 100, 2) AS Benefit, T.LineID
FROM Billing..tbVelkTransactions T
JOIN Billing..vwVelkSignedLines S ON S.LineID = T.LineID
JOIN Billing..tbVelkMaster V ON V.IDNum = T.IDNum
JOIN Billing..vwVelkEmployeeAccounts A ON A.AccountNum = V.AccountNum
LEFT JOIN Patient_Data..tbMaster P ON P.HospNum = V.HospNum
WHERE T.DrCr = 'D';
