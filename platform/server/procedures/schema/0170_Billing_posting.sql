-- What the posting of charge lines keeps beside the lines themselves: the date a salary
-- deduction was taken, the codes whose lines carry a specification, the doctors' loyalty
-- points, and the two views the deletion of a doctor's fees reads.

-- The payroll date of a salary deduction. Only the salary-deduction entry sets it; the
-- payroll run's lines leave it NULL, and the employees' reports select by
-- isnull(DeductionDate, TransDate).
ALTER TABLE Billing..tbVelkTransactions ADD DeductionDate datetime NULL;

-- Codes of special procedures and materials: their posted lines take a specification text
-- (kept in Billing..tbVelkSpecialProcedureSpec, one per line).
ALTER TABLE Build_File..tbCoRevenueCode ADD isSpecialProcedure bit NULL;

-- Doctors' loyalty points: one row per earning (positive) or redemption (negative). A
-- doctor's points are the sum of his rows; a redemption names the admission it paid.
CREATE TABLE Billing..DoctorsLoyaltyTrans (
    LoyaltyID       int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    DoctorID        varchar(10)  NOT NULL,
    IDNum           varchar(10)  NULL,
    PatientType     char(1)      NULL,
    RefNum          varchar(20)  NULL,
    Remarks         varchar(60)  NULL,
    HospitalPoints  money        NOT NULL,
    Amount          money        NULL,
    TransDate       datetime     NOT NULL
);
CREATE INDEX ixDoctorsLoyaltyTrans_DoctorID ON Billing..DoctorsLoyaltyTrans (DoctorID, HospitalPoints);

-- Every line of in-patient admissions and of out-patient visits, each with its code's line
-- group: a doctor's line of group 'S' is a payment, discount or deduction on his fee.
CREATE VIEW Billing..BillingOthersSOA AS
SELECT T.LineID, T.IDNum, T.HospNum, T.RefNum, T.RevenueID, T.ItemID, T.Quantity, T.Amount, T.DrCr,
       R.LGRP AS Lgrp, T.AccountNum, T.UserID, T.TransDate
FROM Billing..tbVelkTransactions T
LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = T.RevenueID
WHERE T.PatientType = 'I';
CREATE VIEW Billing..OPBillingOthersSOA AS
SELECT T.LineID, T.IDNum, T.HospNum, T.RefNum, T.RevenueID, T.ItemID, T.Quantity, T.Amount, T.DrCr,
       R.LGRP AS Lgrp, T.AccountNum, T.UserID, T.TransDate
FROM Billing..tbVelkTransactions T
LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = T.RevenueID
WHERE T.PatientType = 'O';
