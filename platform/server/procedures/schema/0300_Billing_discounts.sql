-- Discounts on an admission's charges: the discount types, their rates by revenue code, and
-- which save the discounted items belong to. A type's code is also a line code on side 'C'
-- (Build_File..tbCoRevenueCode), so that the ledger names the discount's lines.

CREATE TABLE Build_File..tbCoDiscountType (
    DiscountCode    varchar(2)   NOT NULL PRIMARY KEY,
    Description     varchar(60)  NOT NULL
);

-- A type's rates: the account's own rows, or (AccountNum '') the rows for every account.
-- Percentage is in percent; NetOfPHIC 'Y' takes the rate of the charges less the PHIC share.
CREATE TABLE Build_File..tbCoDiscountRate (
    RateID          int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    DiscountCode    varchar(2)   NOT NULL,
    AccountNum      varchar(10)  NOT NULL DEFAULT '',
    RevenueID       varchar(5)   NOT NULL,
    Percentage      float        NOT NULL,
    NetOfPHIC       char(1)      NOT NULL DEFAULT 'N'
);
CREATE INDEX ixCoDiscountRate_Code ON Build_File..tbCoDiscountRate (DiscountCode, AccountNum);

-- The items of a per-item save carry the type and control number once the save sums them
-- per revenue code; until then they stand without, as the save's own rows.
ALTER TABLE Billing..tbVelkDiscountedItems ADD DiscountCode varchar(5) NULL;
ALTER TABLE Billing..tbVelkDiscountedItems ADD ControlNum varchar(10) NULL;

-- The discount form: each detail saved under a type, with the patient, the admission and the
-- type's description; the doctors' lines (revenue code MD) marked apart.
CREATE VIEW Billing..vwVelkDiscountForm AS
SELECT D.DetailID, D.IDNum, D.DiscountCode, isnull(T.Description, D.DiscountCode) AS DiscountType,
       D.ControlNum, D.RevenueID, D.Description, isnull(D.Gross, 0) AS Gross, isnull(D.PHIC, 0) AS PHIC,
       isnull(D.Discount, 0) AS Discount,
       CASE WHEN D.RevenueID = 'MD' THEN 'PROFESSIONAL FEES' ELSE 'HOSPITAL CHARGES' END AS LinePart,
       CASE WHEN D.RevenueID = 'MD' THEN 2 ELSE 1 END AS PartOrder,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,
       isnull(P.HospNum, O.HospNum) AS HospNum, isnull(P.AdmDate, O.AdmDate) AS AdmDate,
       isnull(D.AccountNum, '') AS AccountNum
FROM Billing..tbVelkDiscountDetails D
LEFT JOIN Build_File..tbCoDiscountType T ON T.DiscountCode = D.DiscountCode
LEFT JOIN Patient_Data..tbPatient P ON P.IDNum = D.IDNum
LEFT JOIN Patient_Data..tbOutPatient O ON O.IDNum = D.IDNum
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = isnull(P.HospNum, O.HospNum);
