-- Receivable accounts: an admission or visit with a row here is a receivable account, the
-- only kind that takes charge lines, corrections, salary deductions and promissory notes.
-- The row is what manual posting (or the registration of a beginning balance) recorded about
-- the account, plus its collection status. It holds no balance: balances are always summed
-- from the charge lines, so that no posting can leave them out of step.
CREATE TABLE Billing..tbVelkMaster (
    IDNum           varchar(10)  NOT NULL PRIMARY KEY,
    HospNum         varchar(8)   NOT NULL,
    AdmDate         datetime     NULL,
    DcrDate         datetime     NULL,
    BillingDate     datetime     NULL,
    DueDate         datetime     NULL,
    AccountNum      varchar(10)  NULL,   -- company account, or the hospital number
    Age             varchar(10)  NULL,
    GuarantorName   varchar(100) NULL,
    GuarantorAddress varchar(150) NULL,
    GuarantorEmployer varchar(100) NULL,
    GuarantorTelNum varchar(30)  NULL,
    EmployerAddress varchar(150) NULL,
    CreditLine      money        NULL,
    Card            money        NULL,
    CheckAmount     money        NULL,   -- the check amount (read back as Check)
    LOA             money        NULL,
    UserID          varchar(10)  NULL,   -- who registered the account
    PostedDate      datetime     NULL,   -- when it was registered
    AccountStatus   smallint     NOT NULL DEFAULT 0, -- 0 O.K., 1 D.A., 2 B.D.
    LastUpdateAR    datetime     NULL,   -- last refresh of the receivable information
    UpdatedBy       varchar(10)  NULL,
    LateCharges     bit          NULL,   -- open for late charges
    FirstReminderDate  datetime  NULL,
    SecondReminderDate datetime  NULL
);
CREATE INDEX ixVelkMaster_HospNum ON Billing..tbVelkMaster (HospNum);
CREATE INDEX ixVelkMaster_AccountNum ON Billing..tbVelkMaster (AccountNum);

-- Charge lines: every charge, payment, discount, deposit, refund, withholding, package amount,
-- salary deduction and beginning balance of an account, in- and out-patient alike, one row
-- per line as BILLING..sp_VELK_SaveCharges received it (one column per positional value),
-- stamped with the date and time of posting. Lines are never rewritten: a correction is a
-- line of its own with the amount negated.
CREATE TABLE Billing..tbVelkTransactions (
    LineID          int IDENTITY(1,1) NOT NULL PRIMARY KEY, -- in posting order, never reused
    PatientType     char(1)      NULL,   --  1: I in-patient, O out-patient
    IDNum           varchar(10)  NOT NULL, -- 2
    HospNum         varchar(8)   NULL,   --  3
    RefNum          varchar(20)  NULL,   --  4: charge slip, voucher or other document
    RevenueID       varchar(5)   NOT NULL, -- 5: line code, Build_File..tbCoRevenueCode
    ItemID          varchar(20)  NULL,   --  6: item, examination or doctor
    Quantity        float        NULL,   --  7
    Amount          money        NULL,   --  8
    UserID          varchar(10)  NULL,   --  9
    RoomID          varchar(10)  NULL,   -- 10
    DrCr            char(1)      NULL,   -- 11: D debit, C credit, P doctors side
    ARCode          varchar(10)  NULL,   -- 12: accounting code
    Slot13          varchar(20)  NULL,   -- 13: sent empty by every writer, kept as sent
    AccountNum      varchar(10)  NULL,   -- 14: the account the line belongs to
    PackageMark     varchar(2)   NULL,   -- 15: PK on package lines
    PackageValue    varchar(20)  NULL,   -- 16
    DisbursementType varchar(2)  NULL,   -- 17: AR on lines of an AR disbursement
    ARTransDate     datetime     NULL,   -- 18
    ORDate          datetime     NULL,   -- 19: official-receipt date entered by hand
    TransDate       datetime     NOT NULL -- date and time of posting, by the server clock
);
CREATE INDEX ixVelkTransactions_IDNum ON Billing..tbVelkTransactions (IDNum, RevenueID);
CREATE INDEX ixVelkTransactions_HospNum ON Billing..tbVelkTransactions (HospNum);
CREATE INDEX ixVelkTransactions_RefNum ON Billing..tbVelkTransactions (RefNum);
CREATE INDEX ixVelkTransactions_AccountNum ON Billing..tbVelkTransactions (AccountNum);
CREATE INDEX ixVelkTransactions_TransDate ON Billing..tbVelkTransactions (TransDate);
