-- Views that callers ask for one admission, patient or account, re-made so that the key reaches
-- the large tables. SQLite moves a filter on a view's column into the view's own WHERE only
-- where the view does not group by a text column (ours compare without regard to case, which
-- stops it) and where the view has no UNION joined by that key; so a grouped view lists its
-- keys (a DISTINCT the filter does reach) and sums each group in a subquery of that key, and a
-- view joins admissions and visits each by itself rather than through their union.

-- Accounts by paying account, for every view of admissions and visits by company.
CREATE INDEX ixPatient_AccountNum ON Patient_Data..tbPatient (AccountNum);
CREATE INDEX ixOutPatient_AccountNum ON Patient_Data..tbOutPatient (AccountNum);
-- A doctor's lines of one admission.
CREATE INDEX ixVelkTransactions_Doctor ON Billing..tbVelkTransactions (IDNum, DrCr, ItemID);

DROP VIEW Billing..vwVelkDoctorFees;
CREATE VIEW Billing..vwVelkDoctorFees AS
SELECT K.IDNum, K.DoctorID,
       (SELECT sum(CASE WHEN S.SignedAmount >= 0 THEN S.SignedAmount ELSE 0 END)
                 FROM Billing..tbVelkTransactions T
                 JOIN Billing..vwVelkSignedLines S ON S.LineID = T.LineID
                WHERE T.IDNum = K.IDNum AND T.DrCr = 'P' AND (T.ItemID = K.DoctorID OR (T.ItemID IS NULL AND K.DoctorID IS NULL))) AS Fees,
       (SELECT sum(CASE WHEN S.SignedAmount < 0 THEN -S.SignedAmount ELSE 0 END)
                 FROM Billing..tbVelkTransactions T
                 JOIN Billing..vwVelkSignedLines S ON S.LineID = T.LineID
                WHERE T.IDNum = K.IDNum AND T.DrCr = 'P' AND (T.ItemID = K.DoctorID OR (T.ItemID IS NULL AND K.DoctorID IS NULL))) AS Deductions,
       (SELECT sum(S.SignedAmount)
                 FROM Billing..tbVelkTransactions T
                 JOIN Billing..vwVelkSignedLines S ON S.LineID = T.LineID
                WHERE T.IDNum = K.IDNum AND T.DrCr = 'P' AND (T.ItemID = K.DoctorID OR (T.ItemID IS NULL AND K.DoctorID IS NULL))) AS Balance
FROM (SELECT DISTINCT T.IDNum, T.ItemID AS DoctorID FROM Billing..tbVelkTransactions T WHERE T.DrCr = 'P') K;

-- Employees' medicines, the same definition, with the admission or the visit looked up by
-- the line's own key.
DROP VIEW Billing..vwVelkEmployeesMedicines;
CREATE VIEW Billing..vwVelkEmployeesMedicines AS
SELECT T.LineID, T.IDNum, C.AccountNum
FROM Billing..tbVelkTransactions T
LEFT JOIN Patient_Data..tbPatient P ON P.IDNum = T.IDNum
LEFT JOIN Patient_Data..tbOutPatient O ON O.IDNum = T.IDNum
JOIN Build_File..tbCoCompany C ON C.AccountNum = CASE WHEN P.IDNum IS NOT NULL THEN P.AccountNum ELSE O.AccountNum END
JOIN Build_File..tbCoEmployeeClass K ON K.Code = C.Class
WHERE T.RevenueID IN ('PH', 'CS') AND (P.IDNum IS NOT NULL OR O.IDNum IS NOT NULL);

DROP VIEW Billing..vwVelkReceivableLedger;
CREATE VIEW Billing..vwVelkReceivableLedger AS
SELECT V.HospNum, V.IDNum,
       CASE WHEN P.IDNum IS NOT NULL THEN 'I' WHEN O.IDNum IS NOT NULL THEN 'O' END AS PatientType,
       CASE WHEN P.IDNum IS NOT NULL THEN P.AdmDate ELSE O.AdmDate END AS AdmDate,
       CASE WHEN P.IDNum IS NOT NULL THEN P.DcrDate ELSE O.DcrDate END AS DcrDate,
       V.AccountNum,
       CASE WHEN C.AccountNum IS NULL THEN 'PERSONAL' ELSE C.Company END AS AccountName,
       CASE V.AccountStatus WHEN 1 THEN 'D.A.' WHEN 2 THEN 'B.D.' ELSE 'O.K.' END AS AccountStatus,
       T.LineID, T.TransDate, T.RefNum, T.RevenueID, L.Description, T.DrCr, S.SignedAmount,
       CASE WHEN S.SignedAmount > 0 THEN S.SignedAmount ELSE 0 END AS Debit,
       CASE WHEN S.SignedAmount < 0 THEN -S.SignedAmount ELSE 0 END AS Credit,
       CASE WHEN EXISTS (SELECT 1 FROM Billing..vwVelkEmployeesMedicines M WHERE M.LineID = T.LineID) THEN 1 ELSE 0 END AS EmployeesMedicine
FROM Billing..tbVelkMaster V
JOIN Billing..tbVelkTransactions T ON T.IDNum = V.IDNum
JOIN Billing..vwVelkSignedLines S ON S.LineID = T.LineID
JOIN Billing..vwVelkReportLines L ON L.LineID = T.LineID
LEFT JOIN Patient_Data..tbPatient P ON P.IDNum = V.IDNum
LEFT JOIN Patient_Data..tbOutPatient O ON O.IDNum = V.IDNum
LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = V.AccountNum;

-- The patient's number as the admission or visit names it (the same patient as the master
-- row joined by it), so that a filter on it reaches both.
DROP VIEW Billing..vwVelkPatientInformation;
CREATE VIEW Billing..vwVelkPatientInformation AS
SELECT E.IDNum, E.PatientType, E.HospNum, M.LastName, M.FirstName, M.MiddleName, M.Sex, M.BirthDate, M.CivilStatus,
       M.TelNumber, M.Occupation,
       ltrim(isnull(M.Housestreet, '') + ' ' + isnull(M.Barangay, '') + ' ' + isnull(Z.Town, '') + ' ' + isnull(Z.Province, '')) AS Address,
       E.AdmDate, E.DcrDate, E.BillingDate, E.RoomID, R.Description AS RoomName,
       CASE WHEN D.DoctorID IS NULL THEN '' ELSE 'DR. ' + isnull(D.FirstName, '') + ' ' + isnull(D.LastName, '') END AS Doctor,
       E.GuarantorName, E.GuarantorAddress, E.GuarantorEmployer, E.GuarantorTelNum, E.AccountNum,
       CASE WHEN C.AccountNum IS NULL THEN 'PERSONAL' ELSE C.Company END AS AccountName
FROM Billing..vwVelkEncounters E
JOIN Patient_Data..tbMaster M ON M.HospNum = E.HospNum
LEFT JOIN Build_File..tbcoAddress Z ON Z.ZipCode = M.ZipCode
LEFT JOIN Build_File..tbCoRoom R ON R.RoomID = E.RoomID
LEFT JOIN Build_File..tbCoDoctor D ON D.DoctorID = E.DoctorID
LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = E.AccountNum;

-- The processing sheet, section by section: the entries of each section are listed from the
-- admission's lines, and each entry's amount summed from that admission's lines alone.
DROP VIEW Billing..vwVelkProcessingSheet;
CREATE VIEW Billing..vwVelkProcessingSheet AS
SELECT K.IDNum, 1 AS Section, 'HOSPITAL CHARGES' AS SectionName, K.RevenueID AS Code, K.RevenueName AS Description,
       (SELECT sum(L.SignedAmount) FROM Billing..vwVelkReportLines L
         WHERE L.IDNum = K.IDNum AND L.RevenueID = K.RevenueID
           AND L.DrCr IN ('D', 'C') AND L.PHICBenefit IS NULL AND L.SignedAmount > 0) AS Amount
FROM (SELECT DISTINCT L.IDNum, L.RevenueID, L.RevenueName FROM Billing..vwVelkReportLines L
       WHERE L.DrCr IN ('D', 'C') AND L.PHICBenefit IS NULL AND L.SignedAmount > 0) K
UNION ALL
SELECT K.IDNum, 2, 'PHIC BENEFIT', K.RevenueID, K.RevenueName,
       (SELECT sum(L.SignedAmount) FROM Billing..vwVelkReportLines L
         WHERE L.IDNum = K.IDNum AND L.RevenueID = K.RevenueID AND L.PHICBenefit IS NOT NULL)
FROM (SELECT DISTINCT L.IDNum, L.RevenueID, L.RevenueName FROM Billing..vwVelkReportLines L
       WHERE L.PHICBenefit IS NOT NULL) K
UNION ALL
SELECT K.IDNum, 3, 'DISCOUNTS', K.RevenueID, K.RevenueName,
       (SELECT sum(L.SignedAmount) FROM Billing..vwVelkReportLines L
         WHERE L.IDNum = K.IDNum AND L.RevenueID = K.RevenueID
           AND L.PHICBenefit IS NULL AND L.SignedAmount < 0 AND L.RevenueID IN ('DS', 'CD', 'CO', 'FD'))
FROM (SELECT DISTINCT L.IDNum, L.RevenueID, L.RevenueName FROM Billing..vwVelkReportLines L
       WHERE L.PHICBenefit IS NULL AND L.SignedAmount < 0 AND L.RevenueID IN ('DS', 'CD', 'CO', 'FD')) K
UNION ALL
SELECT K.IDNum, 4, 'PROFESSIONAL FEES', K.ItemID, K.Description,
       (SELECT sum(L.SignedAmount) FROM Billing..vwVelkReportLines L
         WHERE L.IDNum = K.IDNum AND L.DrCr = 'P' AND L.PHICBenefit IS NULL AND L.SignedAmount > 0
           AND (L.ItemID = K.ItemID OR (L.ItemID IS NULL AND K.ItemID IS NULL))
           AND (L.Description = K.Description OR (L.Description IS NULL AND K.Description IS NULL)))
FROM (SELECT DISTINCT L.IDNum, L.ItemID, L.Description FROM Billing..vwVelkReportLines L
       WHERE L.DrCr = 'P' AND L.PHICBenefit IS NULL AND L.SignedAmount > 0) K
UNION ALL
SELECT K.IDNum, 5, 'PAYMENTS AND OTHER CREDITS', K.RevenueID, K.RevenueName,
       (SELECT sum(L.SignedAmount) FROM Billing..vwVelkReportLines L
         WHERE L.IDNum = K.IDNum AND L.RevenueID = K.RevenueID
           AND L.PHICBenefit IS NULL AND L.SignedAmount < 0 AND L.RevenueID NOT IN ('DS', 'CD', 'CO', 'FD'))
FROM (SELECT DISTINCT L.IDNum, L.RevenueID, L.RevenueName FROM Billing..vwVelkReportLines L
       WHERE L.PHICBenefit IS NULL AND L.SignedAmount < 0 AND L.RevenueID NOT IN ('DS', 'CD', 'CO', 'FD')) K;
