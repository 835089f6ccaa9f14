-- What the ledger's commands, reports and menus keep and read: the diagnoses of an encounter,
-- the history of its paying account, the lines carried by a consolidation, the one definition
-- of employees' medicines, and the views the ledger's reports read from Billing.

-- The diagnoses of an admission or visit, in the order they were recorded. Kind is the
-- diagnosis' role (ADMITTING, FINAL, ...); the diagnosis reports read the same rows.
CREATE TABLE Patient_Data..tbPatientDiagnosis (
    DiagnosisID     int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    IDNum           varchar(10)  NOT NULL,
    DiagnosisType   varchar(20)  NULL,
    Diagnosis       varchar(255) NULL,
    UserID          varchar(10)  NULL,
    PostedDate      datetime     NULL
);
CREATE INDEX ixPatientDiagnosis_IDNum ON Patient_Data..tbPatientDiagnosis (IDNum, DiagnosisID);
CREATE VIEW Billing..vwVelkDiagnoses AS
SELECT DiagnosisID, IDNum, DiagnosisType, Diagnosis FROM Patient_Data..tbPatientDiagnosis;

-- Every change of an admission's or visit's paying account: the old account, the new one,
-- who changed it and when. The correction of the account number appends a row in the same
-- transaction as the change; nothing rewrites or removes a row.
CREATE TABLE Billing..tbVelkAccountNumHistory (
    HistoryID       int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    IDNum           varchar(10)  NOT NULL,
    OldAccountNum   varchar(10)  NULL,
    NewAccountNum   varchar(10)  NULL,
    UserID          varchar(10)  NULL,
    ChangeDate      datetime     NOT NULL
);
CREATE INDEX ixVelkAccountNumHistory_IDNum ON Billing..tbVelkAccountNumHistory (IDNum, HistoryID);
CREATE VIEW Billing..vwVelkAccountNumHistory AS
SELECT H.HistoryID, H.IDNum, H.OldAccountNum,
       CASE WHEN O.AccountNum IS NULL THEN 'PERSONAL' ELSE O.Company END AS OldAccountName,
       H.NewAccountNum,
       CASE WHEN N.AccountNum IS NULL THEN 'PERSONAL' ELSE N.Company END AS NewAccountName,
       H.UserID, isnull(U.FirstName + ' ', '') + isnull(U.LastName, '') AS UserName, H.ChangeDate
FROM Billing..tbVelkAccountNumHistory H
LEFT JOIN Build_File..tbCoCompany O ON O.AccountNum = H.OldAccountNum
LEFT JOIN Build_File..tbCoCompany N ON N.AccountNum = H.NewAccountNum
LEFT JOIN Password..tbPasswordMain U ON U.EmployeeID = H.UserID;

-- Consolidation. An admission is consolidated with the visit its tbPatient.OPDIdnum names.
-- Stored lines are never moved: carrying a visit into the admission posts on the visit the
-- inverse of each of its lines and on the admission the same line again; both name the other
-- encounter in CarriedIDNum. Undoing it posts, per kind of carried line still standing on the
-- admission, the inverse there and the line again on the visit, so both balances come back
-- exactly.
ALTER TABLE Billing..tbVelkTransactions ADD CarriedIDNum varchar(10) NULL;
CREATE INDEX ixVelkTransactions_Carried ON Billing..tbVelkTransactions (IDNum, CarriedIDNum);

-- Employees' medicines: the pharmacy and central-supply lines of an admission or visit whose
-- paying account is a company of the class EMP (an employees' account). The receivable
-- ledger's kinds M and E and the employees' medicines reports read this one definition.
CREATE VIEW Billing..vwVelkEmployeesMedicines AS
SELECT T.LineID, T.IDNum, E.AccountNum
FROM Billing..tbVelkTransactions T
JOIN (SELECT IDNum, AccountNum FROM Patient_Data..tbPatient
      UNION ALL
      SELECT IDNum, AccountNum FROM Patient_Data..tbOutPatient) E ON E.IDNum = T.IDNum
JOIN Build_File..tbCoCompany C ON C.AccountNum = E.AccountNum AND C.Class = 'EMP'
WHERE T.RevenueID IN ('PH', 'CS');

-- The admission or visit behind a receivable account, with its patient and paying account,
-- for the ledger's reports.
CREATE VIEW Billing..vwVelkEncounters AS
SELECT P.IDNum, P.HospNum, 'I' AS PatientType, P.AdmDate, P.DcrDate, P.BillingDate, P.AccountNum, P.RoomID,
       P.AttendingDoctor1 AS DoctorID, P.GuarantorName, P.GuarantorAddress, P.GuarantorEmployer, P.GuarantorTelNum,
       P.OPDIdnum
FROM Patient_Data..tbPatient P
UNION ALL
SELECT O.IDNum, O.HospNum, 'O', O.AdmDate, O.DcrDate, O.BillingDate, O.AccountNum, 'OPD', O.Doctor1,
       O.GuarantorName, O.GuarantorAddress, O.GuarantorEmployer, O.GuarantorTelNum, NULL
FROM Patient_Data..tbOutPatient O;

-- The receivable ledger of a patient: every line of every receivable account, with the
-- account's header values and the employees'-medicines mark.
CREATE VIEW Billing..vwVelkReceivableLedger AS
SELECT V.HospNum, V.IDNum, E.PatientType, E.AdmDate, E.DcrDate, V.AccountNum,
       CASE WHEN C.AccountNum IS NULL THEN 'PERSONAL' ELSE C.Company END AS AccountName,
       CASE V.AccountStatus WHEN 1 THEN 'D.A.' WHEN 2 THEN 'B.D.' ELSE 'O.K.' END AS AccountStatus,
       T.LineID, T.TransDate, T.RefNum, T.RevenueID, L.Description, T.DrCr, S.SignedAmount,
       CASE WHEN S.SignedAmount > 0 THEN S.SignedAmount ELSE 0 END AS Debit,
       CASE WHEN S.SignedAmount < 0 THEN -S.SignedAmount ELSE 0 END AS Credit,
       CASE WHEN M.LineID IS NULL THEN 0 ELSE 1 END AS EmployeesMedicine
FROM Billing..tbVelkMaster V
JOIN Billing..tbVelkTransactions T ON T.IDNum = V.IDNum
JOIN Billing..vwVelkSignedLines S ON S.LineID = T.LineID
JOIN Billing..vwVelkReportLines L ON L.LineID = T.LineID
LEFT JOIN Billing..vwVelkEncounters E ON E.IDNum = V.IDNum
LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = V.AccountNum
LEFT JOIN Billing..vwVelkEmployeesMedicines M ON M.LineID = T.LineID;

-- The patient, the admission or visit, its guarantor and its account, for the admission
-- information sheet.
CREATE VIEW Billing..vwVelkPatientInformation AS
SELECT E.IDNum, E.PatientType, M.HospNum, M.LastName, M.FirstName, M.MiddleName, M.Sex, M.BirthDate, M.CivilStatus,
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

-- The examinations charged to an admission or visit: lines of items marked as examinations.
CREATE VIEW Billing..vwVelkExamLines AS
SELECT T.LineID, T.IDNum, T.TransDate, T.RefNum, T.RevenueID, R.ItemName AS Department, T.ItemID,
       I.ItemName AS Examination, T.Quantity, T.Amount
FROM Billing..tbVelkTransactions T
JOIN Build_File..tbCoRevenueItem I ON I.RevenueID = T.RevenueID AND I.ItemID = T.ItemID AND I.isExam = 1
LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = T.RevenueID;

-- The rooms of an admission as its room-and-board lines charged them: per room and daily
-- rate, the first and last charge, the days and the amount (corrections net out).
CREATE VIEW Billing..vwVelkRoomHistory AS
SELECT T.IDNum, T.RoomID, R.Description AS RoomName,
       min(T.TransDate) AS DateFrom, max(T.TransDate) AS DateTo, sum(T.Quantity) AS Days,
       CASE WHEN T.Quantity IS NULL OR T.Quantity = 0 THEN T.Amount ELSE round(T.Amount / T.Quantity, 2) END AS Rate,
       sum(T.Amount) AS Amount
FROM Billing..tbVelkTransactions T
LEFT JOIN Build_File..tbCoRoom R ON R.RoomID = T.RoomID
WHERE T.RevenueID = 'RB'
GROUP BY T.IDNum, T.RoomID, R.Description,
         CASE WHEN T.Quantity IS NULL OR T.Quantity = 0 THEN T.Amount ELSE round(T.Amount / T.Quantity, 2) END
HAVING sum(T.Amount) <> 0;

-- The hospital bill processing sheet of an admission or visit: one row per section and
-- entry, in the sheet's order, with the signed amount that the balance sums.
--   1 hospital charges by department, 2 the PHIC benefit, 3 discounts (hospital and doctors'),
--   4 doctors' fees by doctor, 5 payments and every other credit.
CREATE VIEW Billing..vwVelkProcessingSheet AS
SELECT L.IDNum, 1 AS Section, 'HOSPITAL CHARGES' AS SectionName, L.RevenueID AS Code, L.RevenueName AS Description,
       sum(L.SignedAmount) AS Amount
FROM Billing..vwVelkReportLines L
WHERE L.DrCr IN ('D', 'C') AND L.PHICBenefit IS NULL AND L.SignedAmount > 0
GROUP BY L.IDNum, L.RevenueID, L.RevenueName
UNION ALL
SELECT L.IDNum, 2, 'PHIC BENEFIT', L.RevenueID, L.RevenueName, sum(L.SignedAmount)
FROM Billing..vwVelkReportLines L
WHERE L.PHICBenefit IS NOT NULL
GROUP BY L.IDNum, L.RevenueID, L.RevenueName
UNION ALL
SELECT L.IDNum, 3, 'DISCOUNTS', L.RevenueID, L.RevenueName, sum(L.SignedAmount)
FROM Billing..vwVelkReportLines L
WHERE L.PHICBenefit IS NULL AND L.SignedAmount < 0 AND L.RevenueID IN ('DS', 'CD', 'CO', 'FD')
GROUP BY L.IDNum, L.RevenueID, L.RevenueName
UNION ALL
SELECT L.IDNum, 4, 'PROFESSIONAL FEES', L.ItemID, L.Description, sum(L.SignedAmount)
FROM Billing..vwVelkReportLines L
WHERE L.DrCr = 'P' AND L.PHICBenefit IS NULL AND L.SignedAmount > 0
GROUP BY L.IDNum, L.ItemID, L.Description
UNION ALL
SELECT L.IDNum, 5, 'PAYMENTS AND OTHER CREDITS', L.RevenueID, L.RevenueName, sum(L.SignedAmount)
FROM Billing..vwVelkReportLines L
WHERE L.PHICBenefit IS NULL AND L.SignedAmount < 0 AND L.RevenueID NOT IN ('DS', 'CD', 'CO', 'FD')
GROUP BY L.IDNum, L.RevenueID, L.RevenueName;

-- A charge slip as printed: its lines with the patient, the admission and the encoder.
CREATE VIEW Billing..vwVelkChargeSlip AS
SELECT L.LineID, L.RefNum, L.IDNum, L.PatientType, L.HospNum, L.PatientName, L.RoomID, L.RevenueID, L.RevenueName,
       L.ItemID, L.Description, L.Quantity,
       CASE WHEN L.Quantity IS NULL OR L.Quantity = 0 THEN L.Amount ELSE round(L.Amount / L.Quantity, 2) END AS Price,
       L.Amount, L.TransDate, L.UserID, isnull(U.FirstName + ' ', '') + isnull(U.LastName, '') AS Encoder,
       L.AccountName
FROM Billing..vwVelkReportLines L
LEFT JOIN Password..tbPasswordMain U ON U.EmployeeID = L.UserID;
