-- The recorded medical-fee collection runs. A run covers a period and a doctors' category for
-- one user (or ALL); its control number is a number, so that the largest is the latest (10 after
-- 9), and is drawn from the one-row counter below by the save itself.
CREATE TABLE Billing..tbVelkMedicalFeeCollection (
    ControlNo       int          NOT NULL PRIMARY KEY,
    UserId          varchar(20)  NOT NULL,
    StartDate       datetime     NOT NULL,
    EndDate         datetime     NOT NULL,
    DocCategory     varchar(10)  NOT NULL DEFAULT '',
    SavedOn         datetime     NULL
);
CREATE INDEX ixVelkMedicalFeeCollection_User ON Billing..tbVelkMedicalFeeCollection (UserId, DocCategory);

CREATE TABLE Billing..tbVelkMedicalFeeCollectionNumber (
    LastControlNo   int          NULL
);
INSERT INTO Billing..tbVelkMedicalFeeCollectionNumber (LastControlNo) VALUES (0);
