-- Company payments and their allocation: the official receipts the cashier's program records,
-- the posting date of a document, every allocation line as the allocation sent it, and the
-- remainder of a receipt.

-- Official receipts (lump sums) as the cashier recorded them. Status 'C' marks a cancelled
-- receipt. What is left to allocate is never stored: see vwVelkReceiptRemainder.
CREATE TABLE Billing..tbCashORMaster (
    RefNum          varchar(20)  NOT NULL PRIMARY KEY,
    TransDate       datetime     NULL,
    Amount          money        NOT NULL DEFAULT 0,
    AccountNum      varchar(10)  NULL,   -- the paying company's account
    CompanyID       varchar(10)  NULL,   -- its payee code (Build_File..tbCoCompany.CompanyID)
    CheckNum        varchar(20)  NULL,
    CollectorID     varchar(10)  NULL,
    Status          char(1)      NULL,   -- C cancelled
    UserID          varchar(10)  NULL
);
CREATE INDEX ixCashORMaster_AccountNum ON Billing..tbCashORMaster (AccountNum);

-- The posting date recorded for a document (one row per document number).
CREATE TABLE Billing..tbVELKARTransdate (
    RefNum          varchar(20)  NOT NULL PRIMARY KEY,
    TransDate       datetime     NULL,
    UserID          varchar(10)  NULL,
    PostedDate      datetime     NULL
);

-- Every allocation line as Billing..sp_VELK_SaveAllocatedCharges received it, counter-entries
-- ('AI') included, one column per positional value. A line that names an admission is also
-- a charge line of tbVelkTransactions (LineID), which balances and reports read; this table
-- keeps what the charge line has no column for.
CREATE TABLE Billing..tbVelkAllocatedCharges (
    AllocationID    int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    PatientType     char(1)      NULL,   --  1
    IDNum           varchar(10)  NULL,   --  2: empty on counter-entries
    HospNum         varchar(8)   NULL,   --  3
    RevenueID       varchar(5)   NOT NULL, -- 4: line code
    Amount          money        NOT NULL, -- 5
    UserID          varchar(10)  NULL,   --  6
    DrCr            char(1)      NULL,   --  7
    ARCode          varchar(10)  NULL,   --  8
    BillPart        char(1)      NULL,   --  9: H hospital bill, P doctors' fee
    Remarks         varchar(100) NULL,   -- 10
    TransType       varchar(5)   NULL,   -- 11: AR, WT, DS
    Payee           varchar(20)  NULL,   -- 12: company payee code or doctor
    RefNum          varchar(20)  NULL,   -- 13: the receipt
    CompanyShare    money        NULL,   -- 14
    AccountNum      varchar(10)  NULL,   -- 15
    DisbursementType varchar(2)  NULL,   -- 16
    WithholdingAmount money      NULL,   -- 17
    WithholdingRate float        NULL,   -- 18
    VATDivisor      float        NULL,   -- 19
    PostingDate     datetime     NULL,   -- 20
    LineID          int          NULL,   -- the charge line, when the line names an admission
    TransDate       datetime     NOT NULL
);
CREATE INDEX ixVelkAllocatedCharges_RefNum ON Billing..tbVelkAllocatedCharges (RefNum);

-- A receipt's remainder: its amount less the company payments ('CP') and doctors' payments
-- ('FP') posted against its number. A correction posts them negated, so it gives back.
-- Every reader of what is left of a receipt (allocation, batch allocation, lump sums, period
-- reports) reads it here.
CREATE VIEW Billing..vwVelkReceiptRemainder AS
SELECT R.RefNum, R.TransDate, R.Amount, R.AccountNum, R.CompanyID, R.CheckNum, R.CollectorID, R.Status,
       isnull((SELECT sum(T.Amount) FROM Billing..tbVelkTransactions T
                WHERE T.RefNum = R.RefNum AND T.RevenueID IN ('CP', 'FP')), 0) AS Allocated,
       R.Amount - isnull((SELECT sum(T.Amount) FROM Billing..tbVelkTransactions T
                           WHERE T.RefNum = R.RefNum AND T.RevenueID IN ('CP', 'FP')), 0) AS Remainder
FROM Billing..tbCashORMaster R;
