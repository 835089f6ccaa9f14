-- Employees as patients: which business classes are the hospital's own staff, the department
-- of an employee's account, the payroll run's work rows, the doctors'-fee deductions waiting for
-- the run's save, and the doctors' commission runs with their rates.

-- The business classes whose accounts are employees' accounts: the payroll classes and the
-- medicines benefit (class S). An employee's account is a company-file account of one of them.
CREATE TABLE Build_File..tbCoEmployeeClass (
    Code            varchar(10)  NOT NULL PRIMARY KEY
);
INSERT INTO Build_File..tbCoEmployeeClass (Code) VALUES ('EMP');
INSERT INTO Build_File..tbCoEmployeeClass (Code) VALUES ('S');

-- The department an employee's account belongs to (Billing..tbVelkDepartment.Code).
ALTER TABLE Build_File..tbCoCompany ADD DepartmentCode varchar(10) NULL;

-- Every employee's account with its class, employee number and department.
CREATE VIEW Billing..vwVelkEmployeeAccounts AS
SELECT C.AccountNum, C.Company AS Employee, C.Class, C.EmployeeID, C.DepartmentCode,
       D.Description AS Department, isnull(C.CompanyDiscount, 0) AS BenefitRate
FROM Build_File..tbCoCompany C
JOIN Build_File..tbCoEmployeeClass E ON E.Code = C.Class
LEFT JOIN Billing..tbVelkDepartment D ON D.Code = C.DepartmentCode;

-- Employees' medicines: the pharmacy and central-supply lines of an admission or visit whose
-- paying account is an employee's account. The receivable ledger's kinds M and E and the
-- employees' medicines reports read this one definition.
DROP VIEW Billing..vwVelkEmployeesMedicines;
CREATE VIEW Billing..vwVelkEmployeesMedicines AS
SELECT T.LineID, T.IDNum, E.AccountNum
FROM Billing..tbVelkTransactions T
JOIN (SELECT IDNum, AccountNum FROM Patient_Data..tbPatient
      UNION ALL
      SELECT IDNum, AccountNum FROM Patient_Data..tbOutPatient) E ON E.IDNum = T.IDNum
JOIN Build_File..tbCoCompany C ON C.AccountNum = E.AccountNum
JOIN Build_File..tbCoEmployeeClass K ON K.Code = C.Class
WHERE T.RevenueID IN ('PH', 'CS');

-- The medicines of employees with what the report prints of each line.
CREATE VIEW Billing..vwVelkEmployeesMedicineLines AS
SELECT M.AccountNum, A.Employee, A.Class, T.IDNum, T.HospNum,
       isnull(P.LastName, '') + ', ' + isnull(P.FirstName, '') + ' ' + isnull(P.MiddleName, '') AS PatientName,
       T.RevenueID, isnull(I.ItemName, T.ItemID) AS Medicine, T.Quantity, S.SignedAmount AS Amount,
       T.TransDate, year(T.TransDate) AS ChargeYear
FROM Billing..vwVelkEmployeesMedicines M
JOIN Billing..tbVelkTransactions T ON T.LineID = M.LineID
JOIN Billing..vwVelkSignedLines S ON S.LineID = M.LineID
JOIN Billing..vwVelkEmployeeAccounts A ON A.AccountNum = M.AccountNum
LEFT JOIN Patient_Data..tbMaster P ON P.HospNum = T.HospNum
LEFT JOIN Build_File..tbCoRevenueItem I ON I.RevenueID = T.RevenueID AND I.ItemID = T.ItemID;

-- Salary deductions (hospital bill 'SD' and doctors' fees 'SF') of employees' accounts, by the
-- date the payroll took them.
CREATE VIEW Billing..vwVelkEmployeesPayments AS
SELECT A.AccountNum, A.Employee, A.Class, B.BusinessClass AS ClassName, A.EmployeeID, V.IDNum, V.HospNum,
       isnull(P.LastName, '') + ', ' + isnull(P.FirstName, '') + ' ' + isnull(P.MiddleName, '') AS PatientName,
       T.RevenueID, CASE WHEN T.DrCr = 'P' THEN T.Amount ELSE 0 END AS FeeDeduction,
       CASE WHEN T.DrCr = 'P' THEN 0 ELSE T.Amount END AS BillDeduction, T.Amount,
       isnull(T.DeductionDate, T.TransDate) AS DeductionDate
FROM Billing..tbVelkTransactions T
JOIN Billing..tbVelkMaster V ON V.IDNum = T.IDNum
JOIN Billing..vwVelkEmployeeAccounts A ON A.AccountNum = V.AccountNum
LEFT JOIN Build_File..tbCoBusinessClass B ON B.Code = A.Class
LEFT JOIN Patient_Data..tbMaster P ON P.HospNum = V.HospNum
WHERE T.RevenueID IN ('SD', 'SF');

-- The payroll run's rows, one per admission, per user who generated them.
CREATE TABLE Billing..tbVelkSalaryDeductionList (
    UserID          varchar(10)  NOT NULL,
    IDNum           varchar(10)  NOT NULL,
    HospNum         varchar(8)   NULL,
    PxName          varchar(160) NULL,
    Employee        varchar(100) NULL,
    HB              money        NULL,
    MD              money        NULL,
    PRIMARY KEY (UserID, IDNum)
);

-- Doctors'-fee deductions typed for an admission, waiting for the user's run to post them.
CREATE TABLE Billing..tbVelkProfDeduction (
    UserID          varchar(10)  NOT NULL,
    IDNum           varchar(10)  NOT NULL,
    DoctorID        varchar(10)  NOT NULL,
    Deduction       money        NOT NULL,
    PRIMARY KEY (UserID, IDNum, DoctorID)
);

-- Commission rates: per revenue code, or per item of it (an empty ItemID is the code's rate).
-- Rate is a fraction (0.10 for ten per cent).
CREATE TABLE Build_File..tbCoCommissionRate (
    RevenueID       varchar(5)   NOT NULL,
    ItemID          varchar(20)  NOT NULL DEFAULT '',
    Rate            float        NOT NULL,
    PRIMARY KEY (RevenueID, ItemID)
);

-- A doctors' commission run under its control number, and what it paid per charge line.
CREATE TABLE Billing..tbVelkCommission (
    CommissionNum   varchar(8)   NOT NULL PRIMARY KEY,
    StartDate       datetime     NOT NULL,
    EndingDate      datetime     NOT NULL,
    RunDate         datetime     NOT NULL,
    RevenueID       varchar(5)   NULL,
    ItemID          varchar(20)  NULL
);
CREATE TABLE Billing..tbVelkCommissionDetail (
    CommissionNum   varchar(8)   NOT NULL,
    LineID          int          NOT NULL,
    DoctorID        varchar(10)  NOT NULL,
    IDNum           varchar(10)  NOT NULL,
    HospNum         varchar(8)   NULL,
    RevenueID       varchar(5)   NOT NULL,
    ItemID          varchar(20)  NULL,
    TransDate       datetime     NOT NULL,
    Amount          money        NOT NULL,
    Rate            float        NOT NULL,
    Commission      money        NOT NULL,
    PRIMARY KEY (CommissionNum, LineID)
);

-- A commission run's lines with the names its report prints.
CREATE VIEW Billing..vwVelkCommissionLines AS
SELECT D.CommissionNum, D.DoctorID,
       'DR. ' + isnull(R.FirstName, '') + ' ' + isnull(R.LastName, '') AS DoctorName,
       D.IDNum, D.HospNum,
       isnull(P.LastName, '') + ', ' + isnull(P.FirstName, '') + ' ' + isnull(P.MiddleName, '') AS PatientName,
       D.RevenueID, D.ItemID, isnull(I.ItemName, D.ItemID) AS Exam, D.TransDate, D.Amount, D.Rate, D.Commission
FROM Billing..tbVelkCommissionDetail D
LEFT JOIN Build_File..tbCoDoctor R ON R.DoctorID = D.DoctorID
LEFT JOIN Patient_Data..tbMaster P ON P.HospNum = D.HospNum
LEFT JOIN Build_File..tbCoRevenueItem I ON I.RevenueID = D.RevenueID AND I.ItemID = D.ItemID;

-- Medical staff benefits: the charges on employees' accounts with the benefit their account's
-- rate gives (CompanyDiscount, a percentage), per line.
CREATE VIEW Billing..vwVelkMedicalStaffBenefits AS
SELECT A.AccountNum, A.Employee, A.Department, V.IDNum, V.HospNum,
       isnull(P.LastName, '') + ', ' + isnull(P.FirstName, '') + ' ' + isnull(P.MiddleName, '') AS PatientName,
       T.RevenueID, T.ItemID, T.TransDate, S.SignedAmount AS Charges, A.BenefitRate,
       round(S.SignedAmount * A.BenefitRate / 100, 2) AS Benefit
FROM Billing..tbVelkTransactions T
JOIN Billing..vwVelkSignedLines S ON S.LineID = T.LineID
JOIN Billing..tbVelkMaster V ON V.IDNum = T.IDNum
JOIN Billing..vwVelkEmployeeAccounts A ON A.AccountNum = V.AccountNum
LEFT JOIN Patient_Data..tbMaster P ON P.HospNum = V.HospNum
WHERE T.DrCr = 'D';
