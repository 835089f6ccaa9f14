-- What the main window's own prints read: the co-maker's particulars, the blocklisted
-- patients, the accounts a guarantor stands for, the receivable accounts registered without an
-- account number and the tax withheld from doctors' fees. Balances count every line with the
-- sign of its code.

-- A co-maker with the town and province of the zip code.
CREATE VIEW Billing..vwVelkCoMakerReport AS
SELECT C.CoMakerCode,
       isnull(C.LastName, '') + ', ' + isnull(C.FirstName, '') + ' ' + isnull(C.MiddleName, '') AS CoMakerName,
       C.Street, C.ZipCode, A.Town, A.Province, C.TelNo, C.Relationship,
       C.EmployerName, C.EmployerAddress, C.EmployerTelNo, C.UserID, C.PostedDate
FROM Billing..tbVelkCoMaker C
LEFT JOIN Build_File..tbcoAddress A ON A.ZipCode = C.ZipCode;

-- Patients whose master-file status is 'B', with what they still owe.
CREATE VIEW Billing..vwVelkBlocklistedPatients AS
SELECT M.HospNum,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,
       ltrim(isnull(M.Housestreet, '') + ' ' + isnull(M.Barangay, '') + ' ' + isnull(A.Town, '')) AS Address,
       M.TelNumber, M.AccountNum,
       CASE WHEN C.AccountNum IS NULL THEN 'PERSONAL' ELSE C.Company END AS AccountName,
       (SELECT count(*) FROM Billing..tbVelkMaster V WHERE V.HospNum = M.HospNum) AS Accounts,
       (SELECT max(V.DcrDate) FROM Billing..tbVelkMaster V WHERE V.HospNum = M.HospNum) AS LastDischarge,
       (SELECT isnull(sum(CASE WHEN isnull(R.Sign, 1) < 0 THEN -T.Amount ELSE T.Amount END), 0)
          FROM Billing..tbVelkTransactions T
          LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = T.RevenueID
         WHERE T.HospNum = M.HospNum) AS Balance
FROM Patient_Data..tbMaster M
LEFT JOIN Build_File..tbcoAddress A ON A.ZipCode = M.ZipCode
LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = M.AccountNum
WHERE M.PatientStatus = 'B';

-- The guarantors, reachable from Billing for the reports.
CREATE VIEW Billing..tbPatientGuarantor AS
SELECT * FROM Patient_Data..tbPatientGuarantor;

-- The receivable accounts a guarantor stands for: the accounts whose guarantor name is the
-- guarantor's, with their balances.
CREATE VIEW Billing..vwVelkGuarantorAccounts AS
SELECT G.GuarantorID, V.IDNum, V.HospNum,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,
       CASE WHEN V.IDNum NOT LIKE '%[^0-9]%' THEN 'IN' ELSE 'OUT' END AS PatientType,
       V.AdmDate, V.DcrDate, V.DueDate, V.AccountNum,
       CASE WHEN C.AccountNum IS NULL THEN 'PERSONAL' ELSE C.Company END AS AccountName,
       (SELECT isnull(sum(CASE WHEN isnull(R.Sign, 1) < 0 THEN -T.Amount ELSE T.Amount END), 0)
          FROM Billing..tbVelkTransactions T
          LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = T.RevenueID
         WHERE T.IDNum = V.IDNum) AS Balance
FROM Patient_Data..tbPatientGuarantor G
JOIN Billing..tbVelkMaster V ON upper(ltrim(rtrim(V.GuarantorName))) = upper(ltrim(rtrim(G.GuarantorName)))
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = V.HospNum
LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = V.AccountNum
WHERE ltrim(rtrim(isnull(G.GuarantorName, ''))) <> '';

-- Receivable accounts registered without an account number, with their balances by side.
CREATE VIEW Billing..vwVelkReceivablesNoAccount AS
SELECT V.IDNum, V.HospNum,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,
       CASE WHEN V.IDNum NOT LIKE '%[^0-9]%' THEN 'IN-PATIENT' ELSE 'OUT-PATIENT' END AS PatientType,
       V.AdmDate, V.DcrDate, V.UserID, V.PostedDate,
       (SELECT isnull(sum(CASE WHEN isnull(R.Sign, 1) < 0 THEN -T.Amount ELSE T.Amount END), 0)
          FROM Billing..tbVelkTransactions T
          LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = T.RevenueID
         WHERE T.IDNum = V.IDNum AND T.DrCr IN ('D', 'C')) AS HospitalBalance,
       (SELECT isnull(sum(CASE WHEN isnull(R.Sign, 1) < 0 THEN -T.Amount ELSE T.Amount END), 0)
          FROM Billing..tbVelkTransactions T
          LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = T.RevenueID
         WHERE T.IDNum = V.IDNum AND T.DrCr = 'P') AS MedicalFeeBalance
FROM Billing..tbVelkMaster V
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = V.HospNum
WHERE ltrim(rtrim(isnull(V.AccountNum, ''))) = '';

-- Tax withheld from doctors' fees ('66' lines), with the fee it was withheld from: the
-- doctor's payment ('FP') under the same receipt and admission, plus the tax.
CREATE VIEW Billing..vwVelkWithholdingTaxLines AS
SELECT T.LineID, T.TransDate, year(T.TransDate) AS TaxYear, datepart(quarter, T.TransDate) AS TaxQuarter,
       T.RefNum, T.IDNum, T.HospNum,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,
       T.ItemID AS DoctorID,
       'DR. ' + isnull(D.FirstName, '') + ' ' + isnull(D.LastName, '') AS DoctorName,
       isnull(D.TinNum, '') AS TinNum,
       T.Amount + isnull((SELECT sum(F.Amount) FROM Billing..tbVelkTransactions F
                           WHERE F.RevenueID = 'FP' AND F.RefNum = T.RefNum AND F.IDNum = T.IDNum
                             AND F.ItemID = T.ItemID), 0) AS GrossFee,
       T.Amount AS TaxWithheld
FROM Billing..tbVelkTransactions T
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = T.HospNum
LEFT JOIN Build_File..tbCoDoctor D ON D.DoctorID = T.ItemID
WHERE T.RevenueID = '66';
