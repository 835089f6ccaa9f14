-- The patient master file: one row per patient, keyed by the hospital number.
CREATE TABLE Patient_Data..tbMaster (
    HospNum         varchar(8)   NOT NULL PRIMARY KEY,
    LastName        varchar(50)  NULL,
    FirstName       varchar(50)  NULL,
    MiddleName      varchar(50)  NULL,
    Housestreet     varchar(100) NULL,   -- address line 1
    Barangay        varchar(60)  NULL,   -- address line 2
    ZipCode         varchar(10)  NULL,   -- town and province through Build_File..tbcoAddress
    Sex             char(1)      NULL,   -- M, F
    BirthDate       datetime     NULL,
    Age             varchar(10)  NULL,
    CivilStatus     char(1)      NULL,   -- 0 child, 1 single, 2 married, 3 widow, 4 separated, 5 divorced
    SSSGSISNum      varchar(20)  NULL,
    BirthPlace      varchar(60)  NULL,
    Nationality     varchar(5)   NULL,   -- code
    Religion        varchar(5)   NULL,   -- code
    AccountNum      varchar(10)  NULL,   -- the usual paying account
    PatientStatus   char(1)      NULL,   -- B blocklisted
    SeqNum          varchar(8)   NULL,   -- linked number of another system
    SeniorCitizenID varchar(20)  NULL,
    TelNumber       varchar(30)  NULL,
    Occupation      varchar(60)  NULL,
    EmployeeNo      varchar(20)  NULL,
    BarangayCaptain varchar(60)  NULL,
    Spouse          varchar(100) NULL,
    SpouseAddress   varchar(150) NULL,
    SpouseTelNo     varchar(30)  NULL,
    Father          varchar(100) NULL,
    FatherAddress   varchar(150) NULL,
    FatherTelNo     varchar(30)  NULL,
    Mother          varchar(100) NULL,
    MotherAddress   varchar(150) NULL,
    MotherTelNo     varchar(30)  NULL,
    Employer        varchar(100) NULL,
    EmployerAddress varchar(150) NULL,
    EmployerTelNo   varchar(30)  NULL,
    Contact         varchar(100) NULL,
    ContactAddress  varchar(150) NULL,
    ContactTelNo    varchar(30)  NULL,
    ContactRelation varchar(30)  NULL
);
CREATE INDEX ixMaster_LastName ON Patient_Data..tbMaster (LastName, FirstName, MiddleName);

-- In-patient admissions. IDNum is all digits, which is how every part of the system tells an
-- admission from an out-patient visit.
CREATE TABLE Patient_Data..tbPatient (
    IDNum           varchar(10)  NOT NULL PRIMARY KEY,
    HospNum         varchar(8)   NOT NULL,
    AdmDate         datetime     NULL,
    DcrDate         datetime     NULL,   -- discharge, NULL while admitted
    BillingDate     datetime     NULL,
    AccountNum      varchar(10)  NULL,   -- company account, or the hospital number for a personal account
    Age             varchar(10)  NULL,   -- at admission
    RoomID          varchar(10)  NULL,
    AttendingDoctor1 varchar(10) NULL,   -- Build_File..tbCoDoctor.DoctorID
    AdmittingClerk  varchar(10)  NULL,
    BillingClerk    varchar(10)  NULL,
    DischargeClerk  varchar(10)  NULL,
    Remarks         varchar(255) NULL,   -- credit-investigation remark
    ApprovedBy      varchar(10)  NULL,
    Creditline      money        NULL,
    GuarantorName   varchar(100) NULL,
    GuarantorAddress varchar(150) NULL,
    GuarantorEmployer varchar(100) NULL,
    GuarantorTelNum varchar(30)  NULL,
    EmployerAddress varchar(150) NULL,
    isMultiple      bit          NULL,   -- shared by several paying accounts
    isPHIC          bit          NULL,
    BadDebt         bit          NULL,
    isAdjust        bit          NULL,
    OPDIdnum        varchar(10)  NULL,   -- out-patient visit consolidated into the admission
    ControlNum      varchar(20)  NULL,
    ARDate          datetime     NULL,
    LastUpdatedAR   datetime     NULL
);
CREATE INDEX ixPatient_HospNum ON Patient_Data..tbPatient (HospNum);
CREATE INDEX ixPatient_DcrDate ON Patient_Data..tbPatient (DcrDate);

-- Out-patient visits, numbered "P" and digits.
CREATE TABLE Patient_Data..tbOutPatient (
    IDNum           varchar(10)  NOT NULL PRIMARY KEY,
    HospNum         varchar(8)   NOT NULL,
    AdmDate         datetime     NULL,
    DcrDate         datetime     NULL,
    BillingDate     datetime     NULL,
    AccountNum      varchar(10)  NULL,
    Doctor1         varchar(10)  NULL,   -- Build_File..tbCoDoctor.DoctorID
    Remarks         varchar(255) NULL,
    GuarantorName   varchar(100) NULL,
    GuarantorAddress varchar(150) NULL,
    GuarantorEmployer varchar(100) NULL,
    GuarantorTelNum varchar(30)  NULL,
    EmployerAddress varchar(150) NULL,
    isMultiple      bit          NULL,
    isPHIC          bit          NULL,
    BadDebt         bit          NULL,
    isAdjust        bit          NULL,
    ControlNum      varchar(20)  NULL,
    PackageID       varchar(10)  NULL,
    ARDate          datetime     NULL,
    LastUpdatedAR   datetime     NULL
);
CREATE INDEX ixOutPatient_HospNum ON Patient_Data..tbOutPatient (HospNum);
CREATE INDEX ixOutPatient_DcrDate ON Patient_Data..tbOutPatient (DcrDate);
