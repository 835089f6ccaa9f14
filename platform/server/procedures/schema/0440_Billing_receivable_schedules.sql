-- The per-patient receivable schedules: each user's own rows, replaced whole by the two loading
-- procedures and read by the per-patient schedule report. A user's rows never touch another's.
CREATE TABLE Billing..tbVelkReceivableSchedule (
    UserID          varchar(10)  NOT NULL,
    IDNum           varchar(10)  NOT NULL,
    HospNum         varchar(8)   NULL,
    AccountNum      varchar(10)  NULL,
    AdmDate         datetime     NULL,
    DcrDate         datetime     NULL,
    CutOffDate      datetime     NULL,
    HospitalBill    money        NOT NULL DEFAULT 0,
    DoctorsFees     money        NOT NULL DEFAULT 0,
    Payments        money        NOT NULL DEFAULT 0,
    Balance         money        NOT NULL DEFAULT 0
);
CREATE INDEX ixVelkReceivableSchedule_User ON Billing..tbVelkReceivableSchedule (UserID, IDNum);
