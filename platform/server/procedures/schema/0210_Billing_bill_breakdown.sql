-- The bill breakdown: the primary (and second) HMO's share of every charge and fee line of an
-- admission, by revenue code and per item. A line code's PHIC group is its MedicareType code:
-- '1' room and board, '2' drugs and medicines, '3' x-ray, lab. and others, '4' operating room.

-- The HMO shares of the last breakdown save are kept in Billing..tbBillHMOCharges (made with
-- the statement summaries): one row per charge row (by revenue code) and per doctor's fee row
-- (DrCr 'P'). The breakdown also records who saved them and when.
ALTER TABLE Billing..tbBillHMOCharges ADD UserID varchar(10) NULL;
ALTER TABLE Billing..tbBillHMOCharges ADD PostedDate datetime NULL;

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
