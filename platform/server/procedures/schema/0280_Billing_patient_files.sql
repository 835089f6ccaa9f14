-- The files the collectors use to find people: the co-makers who sign promissory notes and
-- the notes they signed, and what the emergency room found on an out-patient visit.

-- A note on a co-maker (Billing..tbVelkCoMaker), shown with the co-maker on a promissory note:
-- one row per co-maker that has one. The co-maker file reads it with the co-maker.
CREATE TABLE Billing..tbVelkCoMakerRemarks (
    CoMakerCode     varchar(10)  NOT NULL PRIMARY KEY,
    Remarks         varchar(255) NULL
);

-- One promissory note per admission or visit. The note's figures, dates and staff are added by
-- the promissory note's own window; what is here links the note to its maker and co-makers
-- (codes of Billing..tbVelkCoMaker), which the co-maker file lists as the patients a co-maker
-- stands for and which keep a co-maker on a note from being deleted.
CREATE TABLE Billing..tbVelkPromisory (
    IDNum           varchar(10)  NOT NULL PRIMARY KEY,
    PnNumber        varchar(8)   NOT NULL,   -- 8 digits with leading zeros
    MakerCode       varchar(10)  NULL,
    CoMakerCode     varchar(10)  NULL,
    CoMaker3        varchar(10)  NULL,
    CoMaker4        varchar(10)  NULL,
    CoMaker5        varchar(10)  NULL
);
CREATE UNIQUE INDEX ixVelkPromisory_PnNumber ON Billing..tbVelkPromisory (PnNumber);

-- What the emergency room found on an out-patient visit, one text per visit.
CREATE TABLE Patient_Data..tbERFindings (
    IDNum           varchar(10)  NOT NULL PRIMARY KEY,   -- Patient_Data..tbOutPatient.IDNum
    Findings        varchar(4000) NULL,
    UserID          varchar(10)  NULL,
    PostedDate      datetime     NULL
);
