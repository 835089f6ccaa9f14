-- The bank's remittance records of a period, prepared by the sp_Report_BankRemittance_Disk family
-- and printed by the DiskStringReport files: one fixed-width record per bank-copy doctor. Each
-- workstation keeps its own under its connection, since a preparation empties and refills them.
-- Record: the bank account (16 characters, left, blank-filled), the net amount in centavos (13
-- digits, zero-filled) and the doctor's name (40 characters, upper case, blank-filled): 69 in all.
CREATE TABLE Billing..tbVelkBankRemittance (
    ConnectionID    varchar(80)  NOT NULL,
    Seq             int          NOT NULL,
    DoctorID        varchar(20)  NULL,
    BankAccount     varchar(30)  NULL,
    DoctorName      varchar(120) NULL,
    NetAmount       money        NOT NULL DEFAULT 0,
    Record          varchar(80)  NOT NULL,
    PRIMARY KEY (ConnectionID, Seq)
);
