-- Refund vouchers: the voucher row, the specification of a line (what a refund paid for
-- outside the hospital), the voucher as the printed voucher reads it, and the look-up of
-- deposit lines by code.

-- One row per issued voucher, keyed by its number ("R" and eight digits). RefundAmount is
-- what went back to the patient, already net of WithholdingTax; RefundType is the letter
-- A to H. A voucher stored again changes only Recipient and Relationship.
CREATE TABLE Billing..tbBillRefundVoucher (
    VoucherNum      varchar(12)  NOT NULL PRIMARY KEY,
    IDNum           varchar(10)  NOT NULL,
    HospNum         varchar(8)   NULL,
    AccountNum      varchar(10)  NULL,
    RefundAmount    money        NOT NULL DEFAULT 0,
    RefundType      char(1)      NOT NULL,
    DoctorCode      varchar(10)  NULL,
    WithholdingTax  money        NOT NULL DEFAULT 0,
    Recipient       varchar(30)  NULL,
    Relationship    varchar(30)  NULL,
    UserID          varchar(10)  NULL,
    TransDate       datetime     NOT NULL,
    UpdatedBy       varchar(10)  NULL,
    UpdatedDate     datetime     NULL
);
CREATE INDEX ixBillRefundVoucher_IDNum ON Billing..tbBillRefundVoucher (IDNum);

-- The specification of one charge line (its LineID): the description typed for it and the
-- amount it stands for. Billing..spVelk_SaveSpecialProcedureSpecification writes it.
CREATE TABLE Billing..tbVelkSpecialProcedureSpec (
    LineID          int          NOT NULL PRIMARY KEY,
    IDNum           varchar(10)  NOT NULL,
    RefNum          varchar(20)  NULL,
    RevenueID       varchar(5)   NULL,
    Specification   varchar(60)  NULL,
    Amount          money        NOT NULL DEFAULT 0,
    Remarks         varchar(100) NULL,
    UserID          varchar(10)  NULL,
    TransDate       datetime     NOT NULL
);
CREATE INDEX ixVelkSpecialProcedureSpec_IDNum ON Billing..tbVelkSpecialProcedureSpec (IDNum, RefNum);

-- Lines by code first: the deposits of every account are found without reading all lines.
CREATE INDEX ixVelkTransactions_RevenueID ON Billing..tbVelkTransactions (RevenueID, IDNum);

-- A voucher with the names its printed form shows.
CREATE VIEW Billing..vwVelkRefundVoucher AS
SELECT V.VoucherNum, V.IDNum, V.HospNum, V.AccountNum, V.RefundAmount, V.RefundType,
       CASE WHEN V.RefundType = 'A' THEN 'HOSPITAL PAYMENT' WHEN V.RefundType = 'B' THEN 'MEDICARE PAYMENT'
            WHEN V.RefundType = 'C' THEN 'PROF. FEE PAYMENT' WHEN V.RefundType = 'D' THEN 'PROF. FEE PAYMENT'
            WHEN V.RefundType = 'E' THEN 'PAYMENT FOR HOSPITAL LITHOTRIPTER' WHEN V.RefundType = 'F' THEN 'PAYMENT FOR DOCTOR`S MATERIALS'
            WHEN V.RefundType = 'G' THEN 'PAYMENT FOR DOCTOR`S MEDICINES'
            WHEN V.RefundType = 'H' THEN 'EXCESS PAYMENT FOR SPECIAL PROCEDURES AND OTHERS' ELSE '' END AS RefundTypeName,
       V.DoctorCode,
       CASE WHEN D.DoctorID IS NULL THEN '' ELSE 'DR. ' + isnull(D.LastName, '') + ', ' + isnull(D.FirstName, '') END AS DoctorName,
       V.WithholdingTax, V.RefundAmount + V.WithholdingTax AS GrossAmount,
       V.Recipient, V.Relationship, V.UserID, V.TransDate,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,
       CASE WHEN C.AccountNum IS NULL THEN 'PERSONAL' ELSE C.Company END AS AccountName
FROM Billing..tbBillRefundVoucher V
LEFT JOIN Build_File..tbCoDoctor D ON D.DoctorID = V.DoctorCode
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = V.HospNum
LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = V.AccountNum;
