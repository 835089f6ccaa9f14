-- The Summary of Accounts and the fiscal aging breakdown: the remark kept per report date, and
-- the work rows their procedures fill for the calling user, which their reports then read. A
-- user's rows never touch another's; each run replaces them whole.

-- One remark per report date (the day alone); a second save of the same day replaces it.
CREATE TABLE Billing..tbVelkSummaryOfAccounts_Remarks (
    ReportDate      datetime     NOT NULL PRIMARY KEY,
    Remarks         varchar(1000) NULL
);

-- Each account's figures of one report date, per user: what it owed before the day, what was
-- charged and paid on it, and what it owes at its end, split by the age of each admission's
-- discharge (Billing.dbo.fnVelkAgingBucket). The personal accounts are one row (AccountNum '').
CREATE TABLE Billing..tbVelkSummaryOfAccountsBalance (
    UserID          varchar(10)  NOT NULL,
    ReportDate      datetime     NOT NULL,
    AccountNum      varchar(10)  NOT NULL,
    Company         varchar(100) NULL,
    Admissions      int          NOT NULL DEFAULT 0,
    BeginBalance    money        NOT NULL DEFAULT 0,
    Charges         money        NOT NULL DEFAULT 0,
    Payments        money        NOT NULL DEFAULT 0,
    Balance         money        NOT NULL DEFAULT 0,
    Bucket1         money        NOT NULL DEFAULT 0,
    Bucket2         money        NOT NULL DEFAULT 0,
    Bucket3         money        NOT NULL DEFAULT 0,
    Bucket4         money        NOT NULL DEFAULT 0,
    Bucket5         money        NOT NULL DEFAULT 0
);
CREATE INDEX ixVelkSummaryOfAccountsBalance_User ON Billing..tbVelkSummaryOfAccountsBalance (UserID, AccountNum);

-- The fiscal aging breakdown of one day, per user: each account's balance at the end of the day
-- by age bucket, the hospital bill and the doctors' fees apart.
CREATE TABLE Billing..tbVelkARSummaryReport (
    UserID          varchar(10)  NOT NULL,
    AsOfDate        datetime     NOT NULL,
    CutOff          int          NOT NULL DEFAULT 0,
    AccountNum      varchar(10)  NOT NULL,
    Company         varchar(100) NULL,
    Class           varchar(10)  NULL,
    Admissions      int          NOT NULL DEFAULT 0,
    HospitalBill    money        NOT NULL DEFAULT 0,
    DoctorsFees     money        NOT NULL DEFAULT 0,
    Balance         money        NOT NULL DEFAULT 0,
    Bucket1         money        NOT NULL DEFAULT 0,
    Bucket2         money        NOT NULL DEFAULT 0,
    Bucket3         money        NOT NULL DEFAULT 0,
    Bucket4         money        NOT NULL DEFAULT 0,
    Bucket5         money        NOT NULL DEFAULT 0
);
CREATE INDEX ixVelkARSummaryReport_User ON Billing..tbVelkARSummaryReport (UserID, AccountNum);
