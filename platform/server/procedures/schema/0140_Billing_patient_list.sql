-- Invoices (transmittals): a header per invoice number and one stamp per admission and paying
-- account it covers. Numbers are stored as text in the counter's form (8 digits with leading
-- zeros, 6 at TARQ); at ZEKPO the in- and out-patient series can repeat a number, so the key
-- is the number with the patient type. A cancelled invoice keeps its rows with Status 'C'.
CREATE TABLE Billing..tbVelkInvoiceMaster (
    InvoiceNum      varchar(10)  NOT NULL,
    PatientType     char(1)      NOT NULL,  -- I in-patient, O out-patient
    AccountNum      varchar(10)  NULL,      -- the company invoiced
    InvoiceDate     datetime     NULL,
    UserID          varchar(10)  NULL,
    Status          char(1)      NULL,      -- C cancelled
    CancelledDate   datetime     NULL,
    CancelledBy     varchar(10)  NULL,
    PRIMARY KEY (InvoiceNum, PatientType)
);

CREATE TABLE Billing..tbVelkInvoiceDetail (
    InvoiceNum      varchar(10)  NOT NULL,
    PatientType     char(1)      NOT NULL,
    IDNum           varchar(10)  NOT NULL,
    AccountNum      varchar(10)  NOT NULL,
    HospitalBill    money        NULL,
    ProfessionalFee money        NULL,
    PRIMARY KEY (InvoiceNum, PatientType, IDNum, AccountNum)
);
CREATE INDEX ixVelkInvoiceDetail_IDNum ON Billing..tbVelkInvoiceDetail (IDNum, AccountNum);

-- The collectors whose names the month and date report dialogs print for signature. One row.
CREATE TABLE Billing..tbVelkCollectors (
    Firstcollector  varchar(60)  NULL,
    SecondCollector varchar(60)  NULL,
    ThirdCollector  varchar(60)  NULL,
    FourthCollector varchar(60)  NULL,
    FifthCollector  varchar(60)  NULL
);

-- Requests of the out-patient stations (examinations, medicines) not yet charged to the visit.
-- The consolidation of out-patient charges waits while a visit has one.
CREATE TABLE Billing..tbVelkPendingRequest (
    RequestNum      varchar(20)  NOT NULL PRIMARY KEY,
    IDNum           varchar(10)  NOT NULL,
    RevenueID       varchar(5)   NULL,
    ItemID          varchar(20)  NULL,
    RequestDate     datetime     NULL,
    Status          char(1)      NULL       -- P pending, C charged, X cancelled
);
CREATE INDEX ixVelkPendingRequest_IDNum ON Billing..tbVelkPendingRequest (IDNum, Status);
