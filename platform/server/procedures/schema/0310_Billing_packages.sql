-- Package deals, the consolidation's visit charges, and the correction of a charge slip's
-- account.

-- A package deal: its patients' sex (M or F; NULL for both) and its deal price.
ALTER TABLE Build_File..tbCoAdmPackage ADD Gender char(1) NULL;
ALTER TABLE Build_File..tbCoAdmPackage ADD TotalGross money NULL;

-- The items a package covers, in the order they are listed. Items of one group (GroupCode
-- not '0' or empty) stand in for each other: any one of them used counts for the group.
CREATE TABLE Build_File..tbCoAdmPackageItem (
    PackageItemID   int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    PackageID       varchar(10)  NOT NULL,
    RevenueID       varchar(5)   NOT NULL,
    ItemID          varchar(20)  NULL,
    Description     varchar(100) NULL,
    Amount          money        NULL,
    Quantity        float        NULL,
    GroupCode       varchar(10)  NULL
);
CREATE INDEX ixCoAdmPackageItem_Package ON Build_File..tbCoAdmPackageItem (PackageID);

-- The items with their package's deal price, read from the master: one price per package,
-- never a copy per item that could drift.
CREATE VIEW Build_File..tbCoAdmPackage_Items AS
SELECT I.PackageItemID, I.PackageID, I.RevenueID, I.ItemID, I.Description, I.Amount, I.Quantity, I.GroupCode,
       P.TotalGross
FROM Build_File..tbCoAdmPackageItem I
JOIN Build_File..tbCoAdmPackage P ON P.PackageID = I.PackageID;

-- The lines an admission's saved deal took into its package, and the deal's two summary rows
-- (no revenue code: the actual total, then the deal price less it).
CREATE TABLE Billing..tbPackage_Transaction (
    PackageLineID   int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    IDNum           varchar(10)  NOT NULL,
    RevenueID       varchar(5)   NULL,
    ItemID          varchar(20)  NULL,
    Description     varchar(100) NULL,
    Amount          money        NULL,
    Quantity        float        NULL,
    PackageID       varchar(10)  NULL,
    RefNum          varchar(20)  NULL,
    Credit          varchar(10)  NULL,
    TransDate       datetime     NULL
);
CREATE INDEX ixPackage_Transaction_IDNum ON Billing..tbPackage_Transaction (IDNum, PackageID);

-- The package items the admission's saved deal left unused.
CREATE TABLE Billing..tbPackage_Unused (
    UnusedID        int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    IDNum           varchar(10)  NOT NULL,
    RevenueID       varchar(5)   NULL,
    ItemID          varchar(20)  NULL,
    Description     varchar(100) NULL,
    Amount          money        NULL,
    Quantity        float        NULL,
    PackageID       varchar(10)  NULL
);
CREATE INDEX ixPackage_Unused_IDNum ON Billing..tbPackage_Unused (IDNum);

-- A saved deal is taken back by posting the negation of each of its lines; the negation names
-- the line it reverses, so a line is reversed once and a negation never again.
ALTER TABLE Billing..tbVelkTransactions ADD ReversedLineID int NULL;

-- The deal's income or discount counts against the bill: it is charged plus not charged less
-- the deal price, so the bill ends at the deal price plus the other charges.
UPDATE Build_File..tbCoRevenueCode SET Sign = -1 WHERE RevenueID = 'EP';

-- The professional fees A to E of an examination (an item of Build_File..tbCoRevenueItem).
CREATE TABLE Build_File..tbCoExamProfFee (
    RevenueID       varchar(5)   NOT NULL,
    ItemID          varchar(20)  NOT NULL,
    ProfFeeA        money        NULL,
    ProfFeeB        money        NULL,
    ProfFeeC        money        NULL,
    ProfFeeD        money        NULL,
    ProfFeeE        money        NULL,
    PRIMARY KEY (RevenueID, ItemID)
);

-- Every change of the account charged on a pharmacy or central-supply slip: the only rewrite
-- of stored lines, kept with the account it replaced.
CREATE TABLE Billing..tbVelkChargeslipAccountLog (
    LogID           int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    RefNum          varchar(20)  NOT NULL,
    OldAccountNum   varchar(10)  NULL,
    NewAccountNum   varchar(10)  NOT NULL,
    UserID          varchar(10)  NULL,
    ChangeDate      datetime     NOT NULL
);
CREATE INDEX ixVelkChargeslipAccountLog_RefNum ON Billing..tbVelkChargeslipAccountLog (RefNum);
