-- What the shell's reports read. Every table of a report is pointed at database Billing before
-- the report runs, so the tables of the other databases that reports print are reachable here
-- as views, and the data a report procedure prepares lands in a Billing work table.

-- The company accounts (listcompany.rpt reads Build_File..tbCoCompany).
CREATE VIEW Billing..tbCoCompany AS
SELECT * FROM Build_File..tbCoCompany;

-- Charge lines with the names that a printed line shows: the patient's, the line code's, and
-- the item's (an examination or other item of the revenue centre, or the doctor on the
-- doctors' side), the paying account's. The verification reports read the lines of one
-- document from here.
CREATE VIEW Billing..vwVelkReportLines AS
SELECT T.LineID, T.RefNum, T.PatientType, T.IDNum, T.HospNum,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,
       T.RevenueID, R.ItemName AS RevenueName, T.ItemID,
       CASE WHEN T.DrCr = 'P' AND D.DoctorID IS NOT NULL
            THEN 'DR. ' + isnull(D.FirstName, '') + ' ' + isnull(D.LastName, '')
            ELSE isnull(I.ItemName, isnull(R.ItemName, T.ItemID)) END AS Description,
       T.Quantity, T.Amount, T.DrCr,
       CASE WHEN T.DrCr = 'P' THEN 'PROF. FEE' ELSE 'HOSPITAL BILL' END AS BillPart,
       T.UserID, T.RoomID, T.AccountNum,
       CASE WHEN C.AccountNum IS NULL THEN 'PERSONAL' ELSE C.Company END AS AccountName,
       T.TransDate, T.ORDate
FROM Billing..tbVelkTransactions T
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = T.HospNum
LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = T.RevenueID
LEFT JOIN Build_File..tbCoRevenueItem I ON I.RevenueID = T.RevenueID AND I.ItemID = T.ItemID
LEFT JOIN Build_File..tbCoDoctor D ON D.DoctorID = T.ItemID
LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = T.AccountNum;

-- The consolidated receivables of one patient, one row per receivable account (admission or
-- visit), as Billing..sp_Velk_RepConsolidatedPatientsAR last prepared them for
-- ConsolidatedARPatients.rpt. Each call replaces the rows.
CREATE TABLE Billing..tbVelkRepConsolidatedAR (
    HospNum         varchar(8)   NOT NULL,
    PatientName     varchar(160) NULL,
    IDNum           varchar(10)  NOT NULL,
    PatientType     varchar(12)  NULL,   -- IN-PATIENT, OUT-PATIENT
    AdmDate         datetime     NULL,
    DcrDate         datetime     NULL,
    DueDate         datetime     NULL,
    AccountNum      varchar(10)  NULL,
    AccountName     varchar(100) NULL,   -- the company, or PERSONAL
    AccountStatus   varchar(5)   NULL,   -- O.K., D.A., B.D.
    HospitalBill    money        NULL,   -- the charges (D lines)
    HospitalCredits money        NULL,   -- payments, discounts, withholding (C lines)
    HospitalBalance money        NULL,
    MedicalFeeBalance money      NULL,   -- the doctors' side, each line with its code's sign
    Balance         money        NULL
);
