-- One row per log-in: written at log-in, its Remarks grown by the activity log, closed at
-- log-out. logsequence is unique: the server assigns it when the caller has none.
CREATE TABLE Billing..tbBilling_UserLogin (
    logsequence     int           NOT NULL PRIMARY KEY,
    EmployeeID      varchar(10)   NOT NULL,
    LogAction       varchar(50)   NULL,
    LogInDate       datetime      NULL,  -- the clock of the workstation at log-in, as it sent it
    LogOutDate      datetime      NULL,  -- NULL while the log-in is open
    Remarks         varchar(8000) NULL,  -- the accumulated activity text
    PostedDate      datetime      NULL   -- the clock of the server when the row was written
);
CREATE INDEX ixUserLogin_Employee ON Billing..tbBilling_UserLogin (EmployeeID, LogOutDate);

-- User rights: one row per user and program (FormType 1 cashier, 2 billing, 3 this
-- program), one bit per right (NULL reads as not granted). The column order is the order of
-- the save of the rights editor.
CREATE TABLE Billing..tbFinancialUserSettings (
    UserID              varchar(10) NOT NULL,
    FormType            char(1)     NOT NULL,
    Verify              bit DEFAULT 0,
    Reports             bit DEFAULT 0,
    BuildFile           bit DEFAULT 0,
    Discharge           bit DEFAULT 0,
    Consolidate         bit DEFAULT 0,
    PartitionAccount    bit DEFAULT 0,
    UpdateAccount       bit DEFAULT 0,
    SOA                 bit DEFAULT 0,
    UpdateBill          bit DEFAULT 0,
    AdjustBill          bit DEFAULT 0,
    ClearanceSlip       bit DEFAULT 0,
    ClearanceOverride   bit DEFAULT 0,
    HPBS                bit DEFAULT 0,
    RevokeHBPS          bit DEFAULT 0,
    PaymentRequest      bit DEFAULT 0,
    ComputeDiscount     bit DEFAULT 0,
    ORCancellation      bit DEFAULT 0,
    Refund              bit DEFAULT 0,
    ComputerizedOR      bit DEFAULT 0,
    ManualOR            bit DEFAULT 0,
    TemporaryOR         bit DEFAULT 0,
    MasterFile          bit DEFAULT 0,
    PatientLedger       bit DEFAULT 0,
    Allocation          bit DEFAULT 0,
    Blocklist           bit DEFAULT 0,
    ManualAR            bit DEFAULT 0,
    CIFile              bit DEFAULT 0,
    RecomputeBill       bit DEFAULT 0,
    Spare1              bit DEFAULT 0,  -- taken by the save, always 0, read by no one
    Spare2              bit DEFAULT 0,
    Spare3              bit DEFAULT 0,
    OpenLateCharge      bit DEFAULT 0,
    PRIMARY KEY (UserID, FormType)
);
