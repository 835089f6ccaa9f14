-- The daily discharges prooflist: each user's rows of one day, replaced whole by
-- Billing..DichargeProoflist_DumpData and read by the prooflist and its two subreports. Kind 'D'
-- is a receivable account discharged that day with its figures summed from its lines; kind 'A'
-- is a correction posted that day (a line of its own, never a rewritten one), kept with the
-- line's number so that the same correction held by two users' rows is one correction.
CREATE TABLE Billing..tbVelkDischargeProoflist (
    UserID          varchar(10)  NOT NULL,
    RowKind         char(1)      NOT NULL,  -- D discharged account, A correction of the day
    ProofDate       datetime     NOT NULL,
    IDNum           varchar(10)  NOT NULL,
    HospNum         varchar(8)   NULL,
    PatientName     varchar(100) NULL,
    AccountNum      varchar(10)  NULL,
    AccountName     varchar(100) NULL,
    BusinessClass   varchar(60)  NULL,
    AdmDate         datetime     NULL,
    DcrDate         datetime     NULL,
    HospitalBill    money        NOT NULL DEFAULT 0,
    DoctorsFees     money        NOT NULL DEFAULT 0,
    Payments        money        NOT NULL DEFAULT 0,
    PHIC            money        NOT NULL DEFAULT 0,
    Balance         money        NOT NULL DEFAULT 0,
    LineID          int          NULL,
    TransDate       datetime     NULL,
    RefNum          varchar(20)  NULL,
    RevenueID       varchar(5)   NULL,
    Description     varchar(60)  NULL,
    Amount          money        NOT NULL DEFAULT 0
);
CREATE INDEX ixVelkDischargeProoflist_User ON Billing..tbVelkDischargeProoflist (UserID, RowKind);
CREATE INDEX ixVelkDischargeProoflist_Day ON Billing..tbVelkDischargeProoflist (RowKind, ProofDate);

-- The period reports pick their accounts by the day of discharge, the census its admissions by
-- the day of admission.
CREATE INDEX ixVelkMaster_DcrDate ON Billing..tbVelkMaster (DcrDate);
CREATE INDEX ixPatient_AdmDate ON Patient_Data..tbPatient (AdmDate);

-- Ten digits, for counting out the days of a period.
CREATE TABLE Billing..tbVelkDigits (
    Digit           int          NOT NULL PRIMARY KEY
);
INSERT INTO Billing..tbVelkDigits (Digit)
SELECT 0 UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4
UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9;

-- Every calendar day from 1990 on (a hundred thousand of them), so that a report per day lists
-- the days without any admission or discharge too. Computed, never stored.
CREATE VIEW Billing..vwVelkCalendar AS
SELECT A.Digit + 10 * B.Digit + 100 * C.Digit + 1000 * D.Digit + 10000 * E.Digit AS DayNum,
       dateadd(day, A.Digit + 10 * B.Digit + 100 * C.Digit + 1000 * D.Digit + 10000 * E.Digit,
               convert(datetime, '01/01/1990', 101)) AS CalendarDay
FROM Billing..tbVelkDigits A
CROSS JOIN Billing..tbVelkDigits B
CROSS JOIN Billing..tbVelkDigits C
CROSS JOIN Billing..tbVelkDigits D
CROSS JOIN Billing..tbVelkDigits E;
