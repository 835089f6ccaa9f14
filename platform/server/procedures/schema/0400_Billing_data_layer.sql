-- The tables the data layer's reads and writes stand on: the collection notices and letters of an
-- admission, the chattel and real-estate mortgage papers, the hospital officials named on them,
-- the nurses' discharge notices, the logs of the automatic runs and the commission work table.

-- One row per admission and kind of notice ('1' first, '2' second, '3' third and final notice,
-- '4' demand letter, '5' reminder letter): what the notice said when it was last printed.
CREATE TABLE Billing..tbVelkCollectionNotice (
    IDNum                       varchar(15)  NOT NULL,
    NoticeKind                  varchar(2)   NOT NULL,
    PatientName                 varchar(120) NULL,
    PayeeName                   varchar(120) NULL,
    Address1                    varchar(150) NULL,
    Address2                    varchar(150) NULL,
    Confinement                 varchar(120) NULL,
    DateRange                   varchar(120) NULL,
    AmountDue                   money        NULL,
    OutstandingAccount          money        NULL,
    OutstandingAccountAsOf      varchar(40)  NULL,
    HospitalBill                money        NULL,
    HospitalBillAsOf            varchar(40)  NULL,
    Interest                    money        NULL,
    InterestStartDate           varchar(40)  NULL,
    InterestEndDate             varchar(40)  NULL,
    TotalOutstandingAccount     money        NULL,
    TotalOutstandingAccountAsOf varchar(40)  NULL,
    TotalAccountDueAsOf         varchar(40)  NULL,
    AsOfDate                    varchar(40)  NULL,
    NoticeDate                  datetime     NULL,
    DueDate                     datetime     NULL,
    Settlement                  varchar(300) NULL,
    FullName                    varchar(120) NULL,
    Doctor1                     varchar(15)  NULL,
    Doctor2                     varchar(15)  NULL,
    Doctor3                     varchar(15)  NULL,
    Doctor4                     varchar(15)  NULL,
    Doctor5                     varchar(15)  NULL,
    DoctorFee1                  money        NULL,
    DoctorFee2                  money        NULL,
    DoctorFee3                  money        NULL,
    DoctorFee4                  money        NULL,
    DoctorFee5                  money        NULL,
    UserID                      varchar(20)  NULL,
    PostedDate                  datetime     NULL,
    PRIMARY KEY (IDNum, NoticeKind)
);

-- The auction, absconded and demand letters of an admission, one row per kind.
CREATE TABLE Billing..tbVelkCollectionLetter (
    IDNum                       varchar(15)  NOT NULL,
    LetterKind                  varchar(10)  NOT NULL,  -- AUCTION, ABSCONDED, DEMAND
    PayeeName                   varchar(120) NULL,
    Address1                    varchar(150) NULL,
    Address2                    varchar(150) NULL,
    AuctionDate                 datetime     NULL,
    AuctionTime                 varchar(12)  NULL,
    IssueDate                   datetime     NULL,
    PayWithin                   int          NULL,
    UserID                      varchar(20)  NULL,
    PostedDate                  datetime     NULL,
    PRIMARY KEY (IDNum, LetterKind)
);

CREATE TABLE Billing..tbVelkChattel (
    IDNum           varchar(15)  NOT NULL PRIMARY KEY,
    Mortgagor       varchar(120) NULL,
    Residence       varchar(150) NULL,
    POAddress       varchar(150) NULL,
    Make            varchar(60)  NULL,
    MotorNumber     varchar(40)  NULL,
    ChassisNumber   varchar(40)  NULL,
    PlateNumber     varchar(20)  NULL,
    Color           varchar(30)  NULL,
    DocumentNumber  varchar(20)  NULL,
    PageNumber      varchar(20)  NULL,
    BookNumber      varchar(20)  NULL,
    ResCertNumber   varchar(30)  NULL,
    ResCertIssuedIn varchar(60)  NULL,
    ResCertIssuedOn datetime     NULL,
    Amount          money        NULL,
    ChattelDate     datetime     NULL,
    Witness         varchar(120) NULL
);

CREATE TABLE Billing..tbVelkMortgage (
    IDNum        varchar(15)  NOT NULL PRIMARY KEY,
    Mortgagor    varchar(120) NULL,
    Address1     varchar(150) NULL,
    Address2     varchar(150) NULL,
    LandSite     varchar(150) NULL,
    TaxNumber    varchar(40)  NULL,
    Amount       money        NULL,
    Period       int          NULL,
    North        varchar(100) NULL,
    South        varchar(100) NULL,
    East         varchar(100) NULL,
    West         varchar(100) NULL,
    Kind         varchar(60)  NULL,
    Area         varchar(60)  NULL,
    MortgageDate datetime     NULL,
    CommTaxNum1  varchar(30)  NULL,
    IssuedIn1    varchar(60)  NULL,
    IssuedOn1    datetime     NULL,
    CommTaxNum2  varchar(30)  NULL,
    IssuedIn2    varchar(60)  NULL,
    IssuedOn2    datetime     NULL,
    Witness      varchar(120) NULL,
    AckDate      datetime     NULL,
    TitleNumber  varchar(40)  NULL,
    CaseNumber   varchar(40)  NULL,
    CADNumber    varchar(40)  NULL,
    LotNumber    varchar(40)  NULL,
    Line1 varchar(200) NULL, Line2 varchar(200) NULL, Line3 varchar(200) NULL, Line4 varchar(200) NULL,
    Line5 varchar(200) NULL, Line6 varchar(200) NULL, Line7 varchar(200) NULL, Line8 varchar(200) NULL,
    Line9 varchar(200) NULL, Line10 varchar(200) NULL, Line11 varchar(200) NULL, Line12 varchar(200) NULL,
    Line13 varchar(200) NULL, Line14 varchar(200) NULL, Line15 varchar(200) NULL, Line16 varchar(200) NULL
);

-- The officials named on the legal papers: one row, replaced whole by each save.
CREATE TABLE Billing..tbVelkHospitalOfficials (
    Owner      varchar(120) NULL,
    OIC        varchar(120) NULL,
    Accountant varchar(120) NULL,
    ARHead     varchar(120) NULL,
    Attorney   varchar(120) NULL
);

-- The nurses' notice that a patient may go home: the station's own database.
CREATE TABLE Station..tbNurseDischargeNotice (
    IDNum      varchar(15)  NOT NULL PRIMARY KEY,
    HospNum    varchar(15)  NULL,
    NoticeDate datetime     NULL,
    StationID  varchar(10)  NULL,
    UserID     varchar(20)  NULL,
    Remarks    varchar(200) NULL
);

-- The days the automatic runs have been made, one row a run.
CREATE TABLE Billing..tbVelkAutoReceivableLog (
    LastLog varchar(20) NOT NULL
);
CREATE TABLE Billing..tbBillAutoRoomLog (
    LastLog varchar(20) NOT NULL
);

-- The admissions a commission run found fully paid.
CREATE TABLE Billing..tbVelkReceivableDorvan (
    IDNum varchar(15) NOT NULL
);

-- The hospital's older name of the visits' lines, beside the in-patients' tbBillDailyBill.
CREATE VIEW Billing..tbBillOPDailyOut AS
SELECT T.LineID, T.IDNum, T.HospNum, T.RefNum, T.RevenueID, T.ItemID, T.Quantity, T.Amount, T.UserID, T.RoomID,
       T.DrCr, T.AccountNum, T.TransDate
FROM Billing..tbVelkTransactions T
WHERE T.PatientType = 'O';

-- The nursing stations and the civil statuses, code files the look-ups list.
CREATE TABLE Build_File..tbCoStation (
    StationID varchar(10) NOT NULL PRIMARY KEY,
    Station   varchar(60) NULL
);
CREATE TABLE Build_File..tbCoCivilStatus (
    CivilStatusID varchar(2)  NOT NULL PRIMARY KEY,
    CivilStatus   varchar(20) NULL
);
INSERT INTO Build_File..tbCoCivilStatus (CivilStatusID, CivilStatus) VALUES ('S', 'SINGLE');
INSERT INTO Build_File..tbCoCivilStatus (CivilStatusID, CivilStatus) VALUES ('M', 'MARRIED');
INSERT INTO Build_File..tbCoCivilStatus (CivilStatusID, CivilStatus) VALUES ('W', 'WIDOWED');
INSERT INTO Build_File..tbCoCivilStatus (CivilStatusID, CivilStatus) VALUES ('SP', 'SEPARATED');
