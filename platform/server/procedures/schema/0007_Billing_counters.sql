-- Counters of the document-number series, one row each, no key: the statements that use them
-- read and update the table without a WHERE clause.
--
-- Advanced by procedures of the server before the client reads them back: the row exists
-- from the start.
CREATE TABLE Billing..tbVelkBSNum (
    BSNum           int NULL,   -- invoices
    BSIPDNum        int NULL,   -- in-patient invoices, one site
    BSOPDNum        int NULL    -- out-patient invoices, one site
);
INSERT INTO Billing..tbVelkBSNum (BSNum, BSIPDNum, BSOPDNum) VALUES (0, 0, 0);

CREATE TABLE Billing..tbVelkLastNumber (
    OBShareNum      int NULL,   -- OB share documents
    ERShareNum      int NULL,   -- ER share documents
    ControlNum      int NULL    -- discount control numbers
);
INSERT INTO Billing..tbVelkLastNumber (OBShareNum, ERShareNum, ControlNum) VALUES (0, 0, 0);

CREATE TABLE Billing..tbVELKLastRefNum (
    LastRefNum      int NULL    -- charge reference numbers
);
INSERT INTO Billing..tbVELKLastRefNum (LastRefNum) VALUES (0);

-- Drawn by the client itself, which starts the series when the table is empty (or, for the
-- refund vouchers and the revenue-centre commissions, refuses to draw): these start empty.
CREATE TABLE Billing..tbBillChargeSlip (
    LastChargeSlipNumber int NULL
);

CREATE TABLE Billing..tbBillRefundVoucherNumber (
    LastRVNum       int NULL
);

CREATE TABLE Billing..tbVelkCommissionNumber (
    LastCommissionNum int NULL  -- doctors commissions
);

CREATE TABLE Billing..tbVelkLastCommissionNum (
    LastCommissionNum int NULL  -- revenue-centre commissions
);

CREATE TABLE Billing..tbDoctorLastNum (
    DocNum          int NULL    -- doctors referral-discount documents
);

CREATE TABLE Billing..tbVelkLastEndorsementNumber (
    LastInvoiceNum  int NULL    -- endorsements
);
