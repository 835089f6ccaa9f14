-- The imaging commission runs of the revenue centres X-ray (XR), ultrasound (US) and CT scan
-- (CT): a series of its own, apart from the doctors' commission runs of tbVelkCommission. Each
-- run has a control number of ten digits drawn from tbVelkLastCommissionNum.
CREATE TABLE Billing..tbVelkRevenueCommission (
    CommissionNum   varchar(10)  NOT NULL PRIMARY KEY,
    StartDate       datetime     NOT NULL,
    EndingDate      datetime     NOT NULL,
    RunDate         datetime     NOT NULL,
    RunTime         varchar(10)  NOT NULL,  -- "hh:mm am", as the run's workstation wrote it
    RevenueID       varchar(5)   NOT NULL
);

-- The exams a run gave commission, one row per charge line: lines are never rewritten, so the
-- tag lives beside them. A line is tagged once.
CREATE TABLE Billing..tbVelkCommissionTag (
    LineID          int          NOT NULL PRIMARY KEY,
    CommissionNum   varchar(10)  NOT NULL
);
CREATE INDEX ixVelkCommissionTag_Num ON Billing..tbVelkCommissionTag (CommissionNum);

-- A revenue centre's exams of a period are found by code and date.
CREATE INDEX ixVelkTransactions_RevenueDate ON Billing..tbVelkTransactions (RevenueID, TransDate);

-- The imaging exams that earn commission: the debit lines of the three centres, with the
-- patient, the attending doctor of the admission or visit (who is paid), the run that tagged
-- the line (Null while none did) and the commission at the centre's rate (the item's own rate
-- where it has one), rounded to centavos.
CREATE VIEW Billing..vwVelkImagingExams AS
SELECT T.LineID, T.IDNum, T.HospNum,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,
       T.RevenueID, T.ItemID, isnull(I.ItemName, T.ItemID) AS Exam, T.TransDate, T.Amount,
       isnull(P.AttendingDoctor1, O.Doctor1) AS DoctorID,
       CASE WHEN D.DoctorID IS NULL THEN '(NO ATTENDING DOCTOR)'
            ELSE 'DR. ' + isnull(D.FirstName, '') + ' ' + isnull(D.LastName, '') END AS DoctorName,
       G.CommissionNum,
       isnull(RI.Rate, isnull(RC.Rate, 0)) AS Rate,
       round(T.Amount * isnull(RI.Rate, isnull(RC.Rate, 0)), 2) AS Commission
FROM Billing..tbVelkTransactions T
LEFT JOIN Billing..tbVelkCommissionTag G ON G.LineID = T.LineID
LEFT JOIN Patient_Data..tbPatient P ON P.IDNum = T.IDNum
LEFT JOIN Patient_Data..tbOutPatient O ON O.IDNum = T.IDNum
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = T.HospNum
LEFT JOIN Build_File..tbCoDoctor D ON D.DoctorID = isnull(P.AttendingDoctor1, O.Doctor1)
LEFT JOIN Build_File..tbCoRevenueItem I ON I.RevenueID = T.RevenueID AND I.ItemID = T.ItemID
LEFT JOIN Build_File..tbCoCommissionRate RI ON RI.RevenueID = T.RevenueID AND RI.ItemID = T.ItemID AND RI.ItemID <> ''
LEFT JOIN Build_File..tbCoCommissionRate RC ON RC.RevenueID = T.RevenueID AND RC.ItemID = ''
WHERE T.RevenueID IN ('XR', 'US', 'CT') AND T.DrCr = 'D' AND T.Amount > 0 AND T.ReversedLineID IS NULL;
