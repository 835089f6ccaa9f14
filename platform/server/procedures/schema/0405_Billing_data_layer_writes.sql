-- The work tables and records the data layer's writes fill: each user's statement-of-account
-- text lines, out-patient services summary, discharges summary and receivable-discharge rows,
-- the in-patient total bills of a user's run, the receivable details and Medicare payments
-- typed for an admission, the stock card of items issued to a patient.

CREATE TABLE Billing..tbVelkSOALine (
    UserID   varchar(20)  NOT NULL,
    LineNum  int          NOT NULL,
    LineText varchar(255) NULL
);

CREATE TABLE Billing..tbVelkSummaryOPDServices (
    UserID      varchar(20)  NOT NULL,
    PatientName varchar(120) NULL,
    HospNum     varchar(15)  NULL,
    AccountNum  varchar(15)  NULL,
    Room money NULL, Nursery money NULL, Operating money NULL, Delivery money NULL, Recovery money NULL,
    Xray money NULL, Central money NULL, Laboratory money NULL, Pharmacy money NULL, Rehab money NULL,
    Ultra money NULL, Others money NULL, Medicare money NULL, Discount money NULL, Payment money NULL,
    ProfFee money NULL
);

CREATE TABLE Billing..tbVelkDischargesSummary (
    UserID           varchar(20)  NOT NULL,
    IDNum            varchar(15)  NULL,
    HospNum          varchar(15)  NULL,
    PatientName      varchar(120) NULL,
    AccountNum       varchar(15)  NULL,
    Company          varchar(120) NULL,
    RefNum           varchar(20)  NULL,
    Description      varchar(120) NULL,
    HospitalBill     money        NULL,
    MedicalFee       money        NULL,
    Remarks          varchar(200) NULL,
    AdmDate          varchar(20)  NULL,
    AdmTime          varchar(20)  NULL,
    DcrDate          varchar(20)  NULL,
    DcrTime          varchar(20)  NULL,
    BillPart         char(1)      NULL   -- A the hospital bill, B the doctors' fees
);

CREATE TABLE Billing..tbVelkReceivableDischarges (
    UserID  varchar(20) NOT NULL,
    IDNum   varchar(15) NULL,
    Balance money       NULL
);

-- One row per admission and user: a user's run never touches another user's rows.
CREATE TABLE Billing..tbBillInpatientTotalBill (
    IDNum                varchar(15)  NOT NULL,
    PatientName          varchar(120) NULL,
    RoomID               varchar(15)  NULL,
    AttendingDoctor      varchar(120) NULL,
    CreditLine           money        NULL,
    Balance              money        NULL,
    AccountNum           varchar(15)  NULL,
    TotalDeposit         money        NULL,
    TotalPayment         money        NULL,
    Station              varchar(20)  NULL,
    CreditMemoAndDeposit money        NULL,
    Remarks              varchar(200) NULL,
    AdmDate              datetime     NULL,
    HospNum              varchar(15)  NULL,
    UserID               varchar(20)  NOT NULL,
    PRIMARY KEY (IDNum, UserID)
);

CREATE TABLE Billing..tbVelkReceivableDetail (
    IDNum       varchar(15)  NOT NULL,
    Description varchar(120) NULL,
    AccountNum  varchar(15)  NULL,
    Quantity    float        NULL,
    Amount      money        NULL,
    TransDate   datetime     NULL,
    HospNum     varchar(15)  NULL,
    RefNum      varchar(20)  NULL
);

CREATE TABLE Billing..tbVelkMedicarePayment (
    IDNum     varchar(15) NOT NULL,
    Amount    money       NULL,
    RefNum    varchar(20) NULL,
    PostedAt  datetime    NULL
);

-- Items issued to a patient: the charge itself is a charge line; this is the item's movement.
CREATE TABLE Billing..tbVelkStockCard (
    IDNum     varchar(15) NOT NULL,
    RefNum    varchar(20) NULL,
    RevenueID varchar(5)  NULL,
    ItemID    varchar(20) NULL,
    Quantity  float       NULL,
    Amount    money       NULL,
    DrCr      varchar(2)  NULL,
    RoomID    varchar(15) NULL,
    UserID    varchar(20) NULL,
    IssuedAt  datetime    NULL
);

-- The examinations whose results are locked: the status look-up answers 'fixed' for them. Kept
-- beside the revenue items, whose table the suite's components create later.
CREATE TABLE Build_File..tbCoExamLock (
    RevenueID varchar(5)  NOT NULL,
    ItemID    varchar(20) NOT NULL,
    LockedAt  datetime    NULL,
    PRIMARY KEY (RevenueID, ItemID)
);

-- Charge lines are never removed: a delete through the hospital's older names of the lines
-- posts a line that reverses the one it names, once.
CREATE TRIGGER Billing..trBillDailyBillDelete INSTEAD OF DELETE ON Billing..tbBillDailyBill
BEGIN
    INSERT INTO Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, UserID,
                                             RoomID, DrCr, AccountNum, ReversedLineID, TransDate)
    SELECT T.PatientType, T.IDNum, T.HospNum, T.RefNum, T.RevenueID, T.ItemID, T.Quantity, -T.Amount, T.UserID, T.RoomID,
           T.DrCr, T.AccountNum, T.LineID, GETDATE()
    FROM Billing..tbVelkTransactions T
    WHERE T.LineID = OLD.LineID AND T.ReversedLineID IS NULL
      AND NOT EXISTS (SELECT 1 FROM Billing..tbVelkTransactions R WHERE R.ReversedLineID = OLD.LineID);
END;

CREATE TRIGGER Billing..trBillOPDailyOutDelete INSTEAD OF DELETE ON Billing..tbBillOPDailyOut
BEGIN
    INSERT INTO Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, UserID,
                                             RoomID, DrCr, AccountNum, ReversedLineID, TransDate)
    SELECT T.PatientType, T.IDNum, T.HospNum, T.RefNum, T.RevenueID, T.ItemID, T.Quantity, -T.Amount, T.UserID, T.RoomID,
           T.DrCr, T.AccountNum, T.LineID, GETDATE()
    FROM Billing..tbVelkTransactions T
    WHERE T.LineID = OLD.LineID AND T.ReversedLineID IS NULL
      AND NOT EXISTS (SELECT 1 FROM Billing..tbVelkTransactions R WHERE R.ReversedLineID = OLD.LineID);
END;
