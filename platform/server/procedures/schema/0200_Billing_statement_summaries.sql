-- What the summarized and multiple-company statements read: the HMO shares a bill breakdown
-- saves, the PHIC member data, the package deals, the discounts by revenue code and item, and
-- the statement rows the server prepares per admission and user.

-- The package deals an admission or visit may carry (tbPatient2.PackageID).
CREATE TABLE Build_File..tbCoAdmPackage (
    PackageID       varchar(10)  NOT NULL PRIMARY KEY,
    Package         varchar(60)  NULL
);

-- The shares of an admission's charges that its HMOs take, one row per charge row of a bill
-- breakdown. Amount is what the primary account (the HMO) takes of the row, so that the sum of
-- Amount is the HMO's charge total; SecondaryAmount is the second HMO's part. The charge row's
-- own figures (ChargeAmount, PHIC, Excess, Discount) are kept as the breakdown showed them.
CREATE TABLE Billing..tbBillHMOCharges (
    HMOChargeID     int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    IDNum           varchar(10)  NOT NULL,
    RevenueID       varchar(5)   NULL,
    ItemID          varchar(20)  NULL,   -- the doctor on a fee row
    Description     varchar(100) NULL,
    ChargeAmount    money        NULL,
    PHIC            money        NULL,
    Amount          money        NULL,   -- the primary account's share
    Excess          money        NULL,
    Discount        money        NULL,
    DrCr            char(1)      NULL,
    LGRP            char(1)      NULL,
    Payment         money        NULL,
    MedicareType    varchar(30)  NULL,
    SecondaryAmount money        NULL,   -- the secondary account's share
    PrimaryAccount  varchar(10)  NULL,
    SecondaryAccount varchar(10) NULL,
    PrimaryInCost   money        NULL,
    SecondaryInCost money        NULL
);
CREATE INDEX ixBillHMOCharges_IDNum ON Billing..tbBillHMOCharges (IDNum, RevenueID);

-- The PHIC membership of an admission or visit: the membership type and the member (the
-- patient or the one whose dependent he is), with the member's address.
CREATE TABLE Billing..tbVelkPHICMember (
    IDNum           varchar(10)  NOT NULL PRIMARY KEY,
    MedicareType    varchar(30)  NULL,
    MemberName      varchar(80)  NULL,
    MemAddress      varchar(150) NULL
);

-- A discount's split by revenue code, one row per discount type and code; and the items it
-- discounted. The discount's lines move the balance; these say where it went.
CREATE TABLE Billing..tbVelkDiscountDetails (
    DetailID        int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    IDNum           varchar(10)  NOT NULL,
    DiscountCode    varchar(5)   NOT NULL,
    Description     varchar(100) NULL,
    Discount        money        NULL,
    Gross           money        NULL,
    ControlNum      varchar(10)  NULL,
    PHIC            money        NULL,
    RevenueID       varchar(5)   NULL,
    AccountNum      varchar(10)  NULL,
    Remarks         varchar(60)  NULL
);
CREATE INDEX ixVelkDiscountDetails_IDNum ON Billing..tbVelkDiscountDetails (IDNum, RevenueID);

CREATE TABLE Billing..tbVelkDiscountedItems (
    ItemRowID       int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    IDNum           varchar(10)  NOT NULL,
    RevenueID       varchar(5)   NULL,
    ItemID          varchar(20)  NULL,
    Gross           money        NULL,
    Discount        money        NULL,
    LocationID      varchar(10)  NULL
);
CREATE INDEX ixVelkDiscountedItems_IDNum ON Billing..tbVelkDiscountedItems (IDNum, RevenueID);

-- The PHIC benefit group of a revenue code (room and board, drugs and medicines, ...): the
-- tabular summaries group the hospital bill by it.
ALTER TABLE Build_File..tbCoRevenueCode ADD MedicareType varchar(30) NULL;

-- The lines of a summarized statement, classed: the bill part (H hospital, F doctors' fees,
-- Y payments and other credits), the group (the department, or the doctor on a fee line), the
-- PHIC benefit group, and what the line is: a charge (C), a discount (D), the PHIC benefit (M)
-- or a payment (Y). Which it is follows its code, not its amount: a correction (a negative
-- charge) lowers the charges. Amount is the signed amount as the column shows it (credits
-- positive); SignedAmount sums to the ledger's balance. A PHIC benefit line counts in the
-- group it covers (the revenue code or the doctor its item names).
CREATE VIEW Billing..vwVelkSummaryLines AS
SELECT X.LineID, X.IDNum, X.InConfinement, X.PersonalPayment, X.RevenueID, X.SignedAmount, X.Kind,
       CASE WHEN X.Kind = 'Y' THEN 'Y' WHEN X.DrCr = 'P' THEN 'F' ELSE 'H' END AS Section,
       CASE WHEN X.Kind = 'M' OR (X.Kind = 'C' AND X.DrCr = 'P') THEN X.ItemID ELSE X.RevenueID END AS GroupKey,
       CASE WHEN X.Kind = 'M' AND X.DrCr = 'P' THEN X.Description
            WHEN X.Kind = 'M' THEN isnull(G.ItemName, X.ItemID)
            WHEN X.Kind = 'C' AND X.DrCr = 'P' THEN X.Description
            ELSE X.Department END AS Department,
       CASE WHEN X.DrCr = 'P' THEN 'PROFESSIONAL FEES'
            WHEN X.Kind = 'M' THEN isnull(G.MedicareType, 'OTHERS')
            ELSE isnull(X.MedicareType, 'OTHERS') END AS MedicareType,
       CASE WHEN X.RevenueID IN ('PK', 'EP') THEN 1 ELSE 0 END AS IsPackage,
       CASE WHEN X.Kind = 'C' THEN X.SignedAmount ELSE -X.SignedAmount END AS Amount
FROM (SELECT L.LineID, L.IDNum, L.InConfinement, L.PersonalPayment, L.RevenueID, L.ItemID, L.Description, L.Department,
             L.DrCr, L.SignedAmount, R.MedicareType,
             CASE WHEN L.PHICBenefit IS NOT NULL THEN 'M'
                  WHEN NOT (R.Sign < 0 OR (isnull(R.Sign, 0) = 0 AND L.DrCr = 'C')) THEN 'C'
                  WHEN isnull(R.ItemName, '') LIKE '%DISCOUNT%' THEN 'D'
                  ELSE 'Y' END AS Kind
      FROM Billing..vwVelkStatementLines L
      LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = L.RevenueID) X
LEFT JOIN Build_File..tbCoRevenueCode G ON G.RevenueID = X.ItemID;

-- The statement rows prepared on the server for one admission or visit and one user: each
-- preparation replaces that user's rows of the admission. Balance is what the row leaves
-- owing (charges less discount, PHIC and payments), so the rows' balances sum to the account's
-- balance; HMO and Excess split what the charges leave after discount and PHIC between the HMO
-- and the patient.
CREATE TABLE Billing..tbVelkSOASummary (
    IDNum           varchar(10)  NOT NULL,
    UserID          varchar(10)  NOT NULL,
    RowNum          int          NOT NULL,
    Prepared        varchar(10)  NOT NULL,   -- SOA, NOHMO, VER2, PHIC: the procedure that prepared it
    Complete        char(1)      NOT NULL,   -- Y the complete account, N the confinement period
    Section         char(1)      NOT NULL,   -- H hospital bill, F doctors' fees, K package, Y payments
    SectionName     varchar(30)  NOT NULL,
    SectionOrder    smallint     NOT NULL,
    MedicareType    varchar(30)  NULL,
    GroupKey        varchar(20)  NULL,
    Department      varchar(100) NULL,
    Charges         money        NOT NULL,
    Discount        money        NOT NULL,
    PHIC            money        NOT NULL,
    HMO             money        NOT NULL,
    HMO2            money        NOT NULL,
    Excess          money        NOT NULL,
    Payment         money        NOT NULL,
    Balance         money        NOT NULL,
    PreparedAt      datetime     NULL,
    PRIMARY KEY (IDNum, UserID, RowNum)
);
