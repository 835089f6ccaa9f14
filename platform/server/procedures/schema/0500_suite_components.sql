-- Code lists of the suite's components (code search, patient search, billing): what their
-- searches list and what the records they fill read.

-- Religions and nationalities, by the codes the patient master file keeps.
CREATE TABLE Build_File..tbCoReligion (
    ReligionID      varchar(5)   NOT NULL PRIMARY KEY,
    Religion        varchar(60)  NULL
);

CREATE TABLE Build_File..tbCoNationality (
    NationalityID   varchar(5)   NOT NULL PRIMARY KEY,
    Nationality     varchar(60)  NULL
);

-- Rooms: the rate class (A to H) selects which of an item's eight prices an admission pays.
CREATE TABLE Build_File..tbCoRoom (
    RoomID          varchar(10)  NOT NULL PRIMARY KEY,
    Description     varchar(60)  NULL,
    RoomClassID     char(1)      NULL,
    RoomRate        money        NULL,   -- per day
    isActive        bit          NULL
);

-- Items of the revenue centres with their eight prices, one per rate class. Examinations
-- (isExam 1) are what the code search lists per department; the other items of a revenue
-- code are listed by the "other revenue" search. A NULL price is one not set.
CREATE TABLE Build_File..tbCoRevenueItem (
    RevenueID       varchar(5)   NOT NULL,
    ItemID          varchar(20)  NOT NULL,
    ItemName        varchar(100) NULL,
    isExam          bit          NOT NULL DEFAULT 0,
    RateA           money        NULL,
    RateB           money        NULL,
    RateC           money        NULL,
    RateD           money        NULL,
    RateE           money        NULL,
    RateF           money        NULL,
    RateG           money        NULL,
    RateH           money        NULL,
    isActive        bit          NULL,
    PRIMARY KEY (RevenueID, ItemID)
);
CREATE INDEX ixCoRevenueItem_Name ON Build_File..tbCoRevenueItem (RevenueID, ItemName);

-- Business classes of the companies (tbCoCompany.Class).
CREATE TABLE Build_File..tbCoBusinessClass (
    Code            varchar(10)  NOT NULL PRIMARY KEY,
    BusinessClass   varchar(60)  NULL
);

-- Section heads: the signatories of the report dialogs. Status Y active, N not.
CREATE TABLE Build_File..tbCoSectionHead (
    Code            varchar(10)  NOT NULL PRIMARY KEY,
    SectionHead     varchar(100) NULL,
    Title           varchar(100) NULL,
    Status          char(1)      NULL
);

-- The office's collectors. Status Y active, N not.
CREATE TABLE Billing..tbCashCollector (
    CollectorID     varchar(10)  NOT NULL PRIMARY KEY,
    CollectorName   varchar(100) NULL,
    ShortName       varchar(30)  NULL,
    Status          char(1)      NULL
);

-- Barangays with their collection zone and the collector who covers them.
CREATE TABLE Billing..tbVelkBarangay (
    Barangay        varchar(60)  NOT NULL PRIMARY KEY,
    Zone            varchar(10)  NULL,
    CollectorID     varchar(10)  NULL,
    ZipCode         varchar(10)  NULL
);

-- Co-makers of promissory notes.
CREATE TABLE Billing..tbVelkCoMaker (
    CoMakerCode     varchar(10)  NOT NULL PRIMARY KEY,
    LastName        varchar(50)  NULL,
    FirstName       varchar(50)  NULL,
    MiddleName      varchar(50)  NULL,
    Street          varchar(150) NULL,
    ZipCode         varchar(10)  NULL,
    TelNo           varchar(30)  NULL,
    Relationship    varchar(30)  NULL,
    EmployerName    varchar(100) NULL,
    EmployerAddress varchar(150) NULL,
    EmployerTelNo   varchar(30)  NULL,
    UserID          varchar(10)  NULL,
    PostedDate      datetime     NULL
);
CREATE INDEX ixVelkCoMaker_LastName ON Billing..tbVelkCoMaker (LastName, FirstName);

-- Guarantors of patients' accounts, by code.
CREATE TABLE Patient_Data..tbPatientGuarantor (
    GuarantorID     varchar(10)  NOT NULL PRIMARY KEY,
    GuarantorName   varchar(100) NULL,
    GuarantorAddress varchar(150) NULL,
    GuarantorEmployer varchar(100) NULL,
    GuarantorTelNum varchar(30)  NULL
);

-- Who may approve a credit-investigation remark.
CREATE TABLE Billing..tbVelkApprovedBy (
    ApprovedBy      varchar(10)  NOT NULL PRIMARY KEY,
    ApproveByName   varchar(100) NULL,
    Status          char(1)      NULL
);
