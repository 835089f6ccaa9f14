-- The transmittal header's number is InvoiceNumber, as the hospital's own server names it and as
-- the reprint window reads it; the stamps keep their InvoiceNum. The header is made anew with the
-- column under its name (the rows carried over as they are), and the views that read it with it.
DROP VIEW Billing..vwVelkTransmittedAccounts;
DROP VIEW Billing..vwVelkTransmittalLines;

CREATE TABLE Billing..tbVelkInvoiceMasterMove (
    InvoiceNumber   varchar(10)  NOT NULL,
    PatientType     char(1)      NOT NULL,  -- I in-patient, O out-patient
    AccountNum      varchar(10)  NULL,      -- the company invoiced
    InvoiceDate     datetime     NULL,
    UserID          varchar(10)  NULL,
    Status          char(1)      NULL,      -- C cancelled
    CancelledDate   datetime     NULL,
    CancelledBy     varchar(10)  NULL,
    InvoiceType     varchar(3)   NULL,
    Sender          varchar(60)  NULL,
    Officer         varchar(60)  NULL,
    TotalAmount     money        NULL,
    BegBalance      money        NULL,
    BalanceDate     datetime     NULL,
    ReceivedBy      varchar(60)  NULL,
    DateReceived    datetime     NULL,
    DateReceived2   datetime     NULL,
    ReceivedBy2     varchar(60)  NULL,
    PRIMARY KEY (InvoiceNumber, PatientType)
);
INSERT INTO Billing..tbVelkInvoiceMasterMove (InvoiceNumber, PatientType, AccountNum, InvoiceDate, UserID, Status, CancelledDate, CancelledBy, InvoiceType, Sender, Officer, TotalAmount, BegBalance, BalanceDate, ReceivedBy, DateReceived, DateReceived2, ReceivedBy2)
SELECT InvoiceNum, PatientType, AccountNum, InvoiceDate, UserID, Status, CancelledDate, CancelledBy, InvoiceType, Sender, Officer, TotalAmount, BegBalance, BalanceDate, ReceivedBy, DateReceived, DateReceived2, ReceivedBy2 FROM Billing..tbVelkInvoiceMaster;
DROP TABLE Billing..tbVelkInvoiceMaster;

CREATE TABLE Billing..tbVelkInvoiceMaster (
    InvoiceNumber   varchar(10)  NOT NULL,
    PatientType     char(1)      NOT NULL,  -- I in-patient, O out-patient
    AccountNum      varchar(10)  NULL,      -- the company invoiced
    InvoiceDate     datetime     NULL,
    UserID          varchar(10)  NULL,
    Status          char(1)      NULL,      -- C cancelled
    CancelledDate   datetime     NULL,
    CancelledBy     varchar(10)  NULL,
    InvoiceType     varchar(3)   NULL,
    Sender          varchar(60)  NULL,
    Officer         varchar(60)  NULL,
    TotalAmount     money        NULL,
    BegBalance      money        NULL,
    BalanceDate     datetime     NULL,
    ReceivedBy      varchar(60)  NULL,
    DateReceived    datetime     NULL,
    DateReceived2   datetime     NULL,
    ReceivedBy2     varchar(60)  NULL,
    PRIMARY KEY (InvoiceNumber, PatientType)
);
CREATE INDEX ixVelkInvoiceMaster_Account ON Billing..tbVelkInvoiceMaster (AccountNum, Status);
INSERT INTO Billing..tbVelkInvoiceMaster (InvoiceNumber, PatientType, AccountNum, InvoiceDate, UserID, Status, CancelledDate, CancelledBy, InvoiceType, Sender, Officer, TotalAmount, BegBalance, BalanceDate, ReceivedBy, DateReceived, DateReceived2, ReceivedBy2)
SELECT InvoiceNumber, PatientType, AccountNum, InvoiceDate, UserID, Status, CancelledDate, CancelledBy, InvoiceType, Sender, Officer, TotalAmount, BegBalance, BalanceDate, ReceivedBy, DateReceived, DateReceived2, ReceivedBy2 FROM Billing..tbVelkInvoiceMasterMove;
DROP TABLE Billing..tbVelkInvoiceMasterMove;

CREATE VIEW Billing..vwVelkTransmittalLines AS
SELECT D.InvoiceNum, D.PatientType, H.InvoiceType, H.InvoiceDate, H.Status, H.AccountNum AS InvoiceAccount,
       D.IDNum, V.HospNum,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,
       V.AdmDate, V.DcrDate, D.AccountNum, C.Company, C.Class,
       isnull(D.HospitalBill, 0) AS HospitalBill, isnull(D.ProfessionalFee, 0) AS ProfessionalFee,
       isnull(D.HospitalBill, 0) + isnull(D.ProfessionalFee, 0) AS Amount,
       H.Sender, H.ReceivedBy, H.DateReceived, H.DateReceived2, H.ReceivedBy2, H.BegBalance, H.BalanceDate,
       R.Remarks
FROM Billing..tbVelkInvoiceDetail D
JOIN Billing..tbVelkInvoiceMaster H ON H.InvoiceNumber = D.InvoiceNum AND H.PatientType = D.PatientType
LEFT JOIN Billing..tbVelkMaster V ON V.IDNum = D.IDNum
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = V.HospNum
LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = D.AccountNum
LEFT JOIN Billing..tbVelkTransmittalRemarks R ON R.InvoiceNum = D.InvoiceNum;

CREATE VIEW Billing..vwVelkTransmittedAccounts AS
SELECT U.InvoiceNum, U.PatientType, H.InvoiceType, U.InvoiceDate, H.UserID, H.Sender, U.InvoiceAccount,
       isnull(IC.Company, B.BusinessClass) AS InvoiceName, U.AccountNum, U.Company, C.Class, U.IDNum, U.PatientName,
       U.DcrDate, U.Transmitted, U.PaidSince, U.Balance
FROM Billing..vwVelkUnpaidByInvoice U
JOIN Billing..tbVelkInvoiceMaster H ON H.InvoiceNumber = U.InvoiceNum AND H.PatientType = U.PatientType
LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = U.AccountNum
LEFT JOIN Build_File..tbCoCompany IC ON IC.AccountNum = U.InvoiceAccount
LEFT JOIN Build_File..tbCoBusinessClass B ON B.Code = U.InvoiceAccount;
