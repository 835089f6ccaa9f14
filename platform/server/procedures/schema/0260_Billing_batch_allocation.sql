-- The batch allocation's work rows: the patients of one invoice and their doctors, copied for
-- the user who is allocating a company payment to the whole invoice. Each user has one set,
-- replaced by every load of an invoice; the doctors' split reads and updates the doctors'
-- rows, and the doctors' posting posts from them.
CREATE TABLE Billing..tbVelkBatchPatient (
    UserID          varchar(10)  NOT NULL,
    IDNum           varchar(10)  NOT NULL,
    PatientType     char(1)      NOT NULL,  -- I in-patient, O out-patient
    SortOrder       int          NOT NULL,  -- the invoice's order, as the list shows it
    InvoiceNum      varchar(10)  NULL,
    AccountNum      varchar(10)  NULL,
    HospNum         varchar(8)   NULL,
    PxName          varchar(100) NULL,
    HospFee         money        NOT NULL DEFAULT 0,  -- the hospital bill still open at the load
    MedFee          money        NOT NULL DEFAULT 0,  -- the doctors' fees still open at the load
    PRIMARY KEY (UserID, IDNum)
);

CREATE TABLE Billing..tbVelkBatchDoctor (
    UserID          varchar(10)  NOT NULL,
    IDNum           varchar(10)  NOT NULL,
    DoctorID        varchar(20)  NOT NULL,
    DoctorName      varchar(100) NULL,
    MedFee          money        NOT NULL DEFAULT 0,  -- the doctor's fee still open at the load
    FP              money        NOT NULL DEFAULT 0,  -- payment
    FD              money        NOT NULL DEFAULT 0,  -- discount
    ProfTax         money        NOT NULL DEFAULT 0,  -- withholding tax
    DiscPer         float        NOT NULL DEFAULT 0,
    WTPer           float        NOT NULL DEFAULT 0,
    NetAmount       bit          NOT NULL DEFAULT 0,  -- 1: the tax was taken on the fee net of the discount
    PRIMARY KEY (UserID, IDNum, DoctorID)
);
