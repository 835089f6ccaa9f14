-- ER and OB share documents: a numbered document covers one period's emergency-room (ER) or
-- ultrasound (OB, line code 'US') charges of one scope of accounts: every account, one
-- business class, or the personal accounts.
--
-- The issue stamps the covered lines first (with the scope it was asked for) and then records
-- the document (server date, account, sender); the two run in the client's one transaction.
-- Kind is 'ER' or 'OB'; a number is issued once per kind.
CREATE TABLE Billing..tbVelkShareDocument (
    Kind            char(2)      NOT NULL,
    ShareNum        varchar(10)  NOT NULL,
    ShareDate       datetime     NULL,
    AccountNum      varchar(10)  NULL,   -- the business class of the scope, empty for the others
    StartDate       datetime     NULL,
    EndDate         datetime     NULL,
    Sender          varchar(60)  NULL,
    Personal        char(1)      NULL,   -- 'Y' personal accounts only
    ClassCode       varchar(10)  NULL,   -- the class the lines were chosen by, empty: no class
    PRIMARY KEY (Kind, ShareNum)
);
CREATE INDEX ixVelkShareDocument_Account ON Billing..tbVelkShareDocument (Kind, AccountNum);

-- The lines a document covers, one document per line and kind. Stored lines are never
-- rewritten, so the stamp is kept here beside the line.
CREATE TABLE Billing..tbVelkShareLine (
    Kind            char(2)      NOT NULL,
    LineID          int          NOT NULL,
    ShareNum        varchar(10)  NOT NULL,
    PRIMARY KEY (Kind, LineID)
);
CREATE INDEX ixVelkShareLine_Number ON Billing..tbVelkShareLine (Kind, ShareNum);

-- The covered lines with the account, business class and patient a share document prints.
CREATE VIEW Billing..vwVelkShareLines AS
SELECT S.Kind, S.ShareNum, T.LineID, T.IDNum, T.HospNum, T.RefNum, T.RevenueID, T.TransDate, T.Amount,
       V.AccountNum,
       CASE WHEN C.AccountNum IS NULL THEN 'PERSONAL' ELSE C.Company END AS AccountName,
       CASE WHEN C.AccountNum IS NULL THEN '' ELSE isnull(C.Class, '') END AS ClassCode,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName
FROM Billing..tbVelkShareLine S
JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID
LEFT JOIN Billing..tbVelkMaster V ON V.IDNum = T.IDNum
LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = V.AccountNum
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = T.HospNum;
