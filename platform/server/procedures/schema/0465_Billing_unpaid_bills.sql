-- The summary of unpaid bills, prepared by Billing..sp_Velk_RepUnpaidBills and printed by the
-- UnpaidBills report files: one row per receivable account that owes (or is owed) anything,
-- its figures summed from the charge lines at the moment of the preparation. Each workstation
-- keeps its own rows under its connection, so two clerks preparing at once never see or clear
-- each other's; the reports read them through Billing.dbo.fnVelkConnectionID().
CREATE TABLE Billing..tbVelkRepUnpaidBills (
    ConnectionID    varchar(80)  NOT NULL,
    IDNum           varchar(20)  NOT NULL,
    PatientType     char(1)      NOT NULL,
    HospNum         varchar(20)  NULL,
    PatientName     varchar(160) NULL,
    AdmDate         datetime     NULL,
    DcrDate         datetime     NULL,
    AccountNum      varchar(20)  NULL,
    AccountName     varchar(120) NULL,
    ClassCode       varchar(20)  NULL,
    BusinessClass   varchar(120) NULL,
    HospitalBill    money        NOT NULL DEFAULT 0,
    Credits         money        NOT NULL DEFAULT 0,
    DoctorsFees     money        NOT NULL DEFAULT 0,
    Balance         money        NOT NULL DEFAULT 0,
    PRIMARY KEY (ConnectionID, IDNum)
);
