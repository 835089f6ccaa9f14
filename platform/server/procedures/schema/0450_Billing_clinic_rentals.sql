-- The doctors' clinic rentals. A doctor who occupies a hospital clinic is a rental account
-- ("0" + code + "R" as the hospital number, "0" + code + "B" as the admission number); each
-- month's assessment is a set of lines under one reference number. Rental lines never reach
-- tbVelkTransactions: what a doctor owes for a clinic is no patient's bill.
--
-- A line is open while it has no ORNumber. A receipt stamped on it (RecordStatus '1') pays
-- it, 'REVOKED' (RecordStatus 'R') revokes it, 'CARRIED' (RecordStatus 'C') closes it because
-- a later line took its amount over: a balance brought forward ('BB') or a re-assessed line,
-- named in CarriedTo. A 'WT' line is the withholding of the rental and takes away from what
-- is owed; every other code adds to it.
CREATE TABLE Billing..tbCashassessment (
    LineID          int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    HospNum         varchar(12)  NOT NULL,
    IDNum           varchar(12)  NOT NULL,
    Name            varchar(120) NULL,
    RefNum          varchar(20)  NOT NULL,
    RevenueID       varchar(5)   NOT NULL,
    TransDate       datetime     NOT NULL,
    UserID          varchar(20)  NULL,
    Amount          money        NOT NULL DEFAULT 0,
    Quantity        float        NULL,
    ORNumber        varchar(20)  NULL,
    RecordStatus    char(1)      NULL,
    isPartial       bit          NULL,
    PostedDate      datetime     NULL,
    CarriedTo       int          NULL    -- the LineID that took this line's amount over
);
CREATE INDEX ixCashassessment_RefNum ON Billing..tbCashassessment (RefNum, RevenueID);
CREATE INDEX ixCashassessment_HospNum ON Billing..tbCashassessment (HospNum, TransDate);
CREATE INDEX ixCashassessment_TransDate ON Billing..tbCashassessment (TransDate);

-- Every batch assessment run: who ran it, when, and the date it was run for.
CREATE TABLE Billing..tbBillRentalAssessLog (
    LogID           int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    UserId          varchar(20)  NULL,
    AssessDate      datetime     NOT NULL,
    ReportDate      datetime     NOT NULL
);
CREATE INDEX ixBillRentalAssessLog_ReportDate ON Billing..tbBillRentalAssessLog (ReportDate);

-- The terms site KTV charges beside those of every site.
ALTER TABLE Build_File..tbCoDoctor ADD MonthlyDues money NULL;
ALTER TABLE Build_File..tbCoDoctor ADD CCTV money NULL;
ALTER TABLE Build_File..tbCoDoctor ADD GoodWill money NULL;

-- The rental line codes ('WT', the withholding, and 'MC', other charges, are line codes of
-- their own already).
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign, ARCode, ARAdjustCode, LGRP, WithItems,
                                         SearchInventory, LocationID, SectionID, isActive)
VALUES ('13', 'ELECTRIC BILL', 'D', 1, 'HR920', 'HA920', 'C', 0, 0, '', NULL, 1);
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign, ARCode, ARAdjustCode, LGRP, WithItems,
                                         SearchInventory, LocationID, SectionID, isActive)
VALUES ('BB', 'BALANCE BROUGHT FORWARD', 'D', 1, 'HR921', 'HA921', 'C', 0, 0, '', NULL, 1);
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign, ARCode, ARAdjustCode, LGRP, WithItems,
                                         SearchInventory, LocationID, SectionID, isActive)
VALUES ('28', 'CLINIC RENTAL', 'D', 1, 'HR922', 'HA922', 'C', 0, 0, '', NULL, 1);
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign, ARCode, ARAdjustCode, LGRP, WithItems,
                                         SearchInventory, LocationID, SectionID, isActive)
VALUES ('MH', 'GOODWILL', 'D', 1, 'HR923', 'HA923', 'C', 0, 0, '', NULL, 1);
