-- The per-item HMO shares that the per-line bill breakdown stores and the detailed HMO
-- statement prints: per charge row, the charge, what PHIC covers, the primary account's share
-- (Amount), the secondary account's share and the excess the patient pays.
CREATE TABLE Billing..tbBillHMOCharges (
    HMOChargeID     int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    IDNum           varchar(10)  NOT NULL,
    RevenueID       varchar(5)   NULL,
    ItemID          varchar(20)  NULL,   -- the doctor on a fee row
    Description     varchar(100) NULL,
    ChargeAmount    money        NULL,
    PHIC            money        NULL,
    Amount          money        NULL,   -- the primary account's share
    Excess          money        NULL,
    Discount        money        NULL,
    DrCr            char(1)      NULL,
    LGRP            char(1)      NULL,
    Payment         money        NULL,
    MedicareType    varchar(30)  NULL,
    SecondaryAmount money        NULL,   -- the secondary account's share
    PrimaryAccount  varchar(10)  NULL,
    SecondaryAccount varchar(10) NULL,
    PrimaryInCost   money        NULL,
    SecondaryInCost money        NULL
);
CREATE INDEX ixBillHMOCharges_IDNum ON Billing..tbBillHMOCharges (IDNum, RevenueID);
