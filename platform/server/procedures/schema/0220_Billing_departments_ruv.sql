-- The departments a statement can be limited to, and the RUV computations of an admission's
-- procedures.

-- A department by code. A revenue centre's department takes the centre's revenue code as its
-- code, so the lines of one department are the lines posted under that code.
CREATE TABLE Billing..tbVelkDepartment (
    Code            varchar(5)   NOT NULL PRIMARY KEY,
    Description     varchar(60)  NOT NULL,
    DeptGroup       varchar(20)  NULL      -- the third column of the department list
);
CREATE INDEX ixVelkDepartment_Description ON Billing..tbVelkDepartment (Description);

-- One row per RUV-rated procedure done in an admission or visit: the procedure, the doctor who
-- did it, its relative value units and the conversion factor the hospital applied. The amount
-- (units x factor) is computed when read, never stored.
CREATE TABLE Billing..tbVelkRUVProcedure (
    RUVID           int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    IDNum           varchar(10)  NOT NULL,
    ProcedureDone   varchar(100) NOT NULL,
    DoctorID        varchar(10)  NULL,
    Units           float        NOT NULL,
    ConversionFactor money       NOT NULL,
    ProcedureDate   datetime     NULL
);
CREATE INDEX ixVelkRUVProcedure_IDNum ON Billing..tbVelkRUVProcedure (IDNum, RUVID);
