-- Zip codes: the town and province of an address come from here, never from the patient row.
CREATE TABLE Build_File..tbcoAddress (
    ZipCode         varchar(10)  NOT NULL PRIMARY KEY,
    Town            varchar(60)  NULL,
    Province        varchar(60)  NULL
);

-- Companies, HMOs and other paying accounts. A personal account (no company) is the
-- hospital number of the patient and has no row here.
CREATE TABLE Build_File..tbCoCompany (
    AccountNum      varchar(10)  NOT NULL PRIMARY KEY,
    Company         varchar(100) NULL,
    Class           varchar(10)  NULL,   -- business class: HMO, CORP, INS, EMP, GOVT ...
    Status          char(1)      NULL,   -- A active, I inactive
    Housestreet     varchar(100) NULL,
    Barangay        varchar(60)  NULL,
    ZipCode         varchar(10)  NULL,
    ContactPerson   varchar(60)  NULL,
    Officer         varchar(60)  NULL,
    Position        varchar(60)  NULL,
    CreditLimit     money        NULL,
    CompanyDiscount float        NULL,
    CardCode        varchar(20)  NULL,
    EmployeeID      varchar(10)  NULL,
    TIN             varchar(20)  NULL,
    VAT             varchar(20)  NULL,
    Phone           varchar(30)  NULL,
    Fax             varchar(30)  NULL,
    CompanyID       varchar(10)  NULL    -- payee code on allocation lines
);
CREATE INDEX ixCoCompany_Company ON Build_File..tbCoCompany (Company);

-- Doctors. WithholdingTax is a fraction (0.10 for ten per cent).
CREATE TABLE Build_File..tbCoDoctor (
    DoctorID        varchar(10)  NOT NULL PRIMARY KEY,
    commoncode      varchar(10)  NULL,
    LastName        varchar(50)  NULL,
    FirstName       varchar(50)  NULL,
    MiddleName      varchar(50)  NULL,
    Title           varchar(20)  NULL,
    Sex             char(1)      NULL,   -- M, F
    Status          char(1)      NULL,   -- A active, I inactive
    doctoraddress   varchar(150) NULL,
    Birthday        datetime     NULL,
    EmailAdd        varchar(60)  NULL,
    TelNo           varchar(30)  NULL,
    CellNum         varchar(30)  NULL,
    License         varchar(20)  NULL,
    PMCC            varchar(20)  NULL,
    PhilHealthNum   varchar(20)  NULL,
    PMANum          varchar(20)  NULL,
    TinNum          varchar(20)  NULL,
    TaxNumber       varchar(20)  NULL,
    BankAccount     varchar(30)  NULL,
    CardCode        varchar(20)  NULL,
    DoctorInfo      varchar(255) NULL,
    ClinicInfo      varchar(255) NULL,
    DrClinic        varchar(60)  NULL,
    SpecializationID  varchar(10) NULL,
    SpecializationID2 varchar(10) NULL,
    SpecializationID3 varchar(10) NULL,
    CategoryID      varchar(10)  NULL,
    WithholdingTax  float        NULL,
    schedday1       varchar(30)  NULL,
    schedday2       varchar(30)  NULL,
    schedday3       varchar(30)  NULL,
    schedday4       varchar(30)  NULL,
    schedday5       varchar(30)  NULL,
    schedday6       varchar(30)  NULL,
    schedday7       varchar(30)  NULL,
    isResident      bit          NULL,
    isCourtesy      bit          NULL,
    Visiting        char(1)      NULL,   -- Y or empty
    isForOpdCheckup char(1)      NULL,   -- Y, N
    HouseCase       char(1)      NULL,   -- Y, N
    RoomId          varchar(10)  NULL,   -- rented clinic
    GrossRental     money        NULL,
    LightBill       money        NULL,
    TelBill         money        NULL,
    WaterBill       money        NULL,
    Cable           money        NULL,
    RentalWTax      float        NULL,
    ElectricRate    money        NULL,
    RentalVAT       float        NULL
);
CREATE INDEX ixCoDoctor_LastName ON Build_File..tbCoDoctor (LastName, FirstName);

-- Line codes: every charge line carries one. DrCr is the side a line of the code is posted
-- on (D adds to the hospital bill, C takes from it, P belongs to the doctors), Sign what a
-- line of the code does to the balance of its side (1 adds, -1 takes away: on the doctors
-- side it tells a fee from a payment, discount or withholding, whose amounts are posted as
-- positive numbers too), ARCode the accounting code of a posting and ARAdjustCode that of
-- its correction.
CREATE TABLE Build_File..tbCoRevenueCode (
    RevenueID       varchar(5)   NOT NULL PRIMARY KEY,
    ItemName        varchar(60)  NULL,   -- the description (the code search calls it Revenue)
    DrCr            char(1)      NULL,
    Sign            smallint     NULL,
    ARCode          varchar(10)  NULL,
    ARAdjustCode    varchar(10)  NULL,
    LGRP            char(1)      NULL,   -- line group, used by the statement layouts
    WithItems       bit          NULL,   -- lines of the code name an item
    SearchInventory bit          NULL,   -- the item is looked up in the inventory
    LocationID      varchar(10)  NULL,
    SectionID       varchar(10)  NULL,
    isActive        bit          NULL
);
