-- The bill breakdown: the PHIC group of each line code, and the primary (and second) HMO's
-- share of every charge and fee line of an admission, by revenue code and per item.

-- The PHIC group a line code's charges fall in: 1 room and board, 2 drugs and supplies,
-- 3 examinations, 4 operating and delivery rooms; NULL for the other revenue charges.
ALTER TABLE Build_File..tbCoRevenueCode ADD MedicareType varchar(2) NULL;

-- The shares as the last breakdown save left them, one row per charge row (by revenue code)
-- and per doctor's fee row (DrCr 'P'). Amount is the line's amount, HMO the primary account's
-- share, HMO2 the second HMO's. The second HMO's account and the two in-costs are kept on
-- every row of the save, so the two-HMO window reads them back from any one.
CREATE TABLE Billing..tbBillHMOCharges (
    RowID            int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    IDNum            varchar(10)  NOT NULL,
    RevenueID        varchar(5)   NULL,
    ItemID           varchar(20)  NULL,
    Description      varchar(100) NULL,
    Amount           money        NULL,
    PHIC             money        NULL,
    HMO              money        NULL,
    Excess           money        NULL,
    Discount         money        NULL,
    DrCr             char(1)      NULL,
    LGRP             char(1)      NULL,
    Payment          money        NULL,
    MedicareType     varchar(2)   NULL,
    HMO2             money        NULL,
    PrimaryAccount   varchar(10)  NULL,
    SecondaryAccount varchar(10)  NULL,
    PrimaryInCost    money        NULL,
    SecondaryInCost  money        NULL,
    UserID           varchar(10)  NULL,
    PostedDate       datetime     NULL
);
CREATE INDEX ixBillHMOCharges_IDNum ON Billing..tbBillHMOCharges (IDNum, RevenueID, ItemID);

-- The per-item shares of the per-line breakdown; the save sums them per revenue code into
-- tbBillHMOCharges, so that every statement reads one store.
CREATE TABLE Billing..tbBillHMOChargesDetailed (
    RowID            int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    IDNum            varchar(10)  NOT NULL,
    RevenueID        varchar(5)   NULL,
    ItemID           varchar(20)  NULL,
    Description      varchar(100) NULL,
    Amount           money        NULL,
    PHIC             money        NULL,
    HMO              money        NULL,
    Excess           money        NULL,
    Discount         money        NULL,
    DrCr             char(1)      NULL,
    LGRP             char(1)      NULL,
    Payment          money        NULL,
    MedicareType     varchar(2)   NULL,
    PostedDate       datetime     NULL
);
CREATE INDEX ixBillHMOChargesDetailed_IDNum ON Billing..tbBillHMOChargesDetailed (IDNum, RevenueID, ItemID);
