-- The settings of the hospital: one row, read once at log-in ("Select *, GetDate() as CurDate ...").
-- Every column is nullable: the client has a rule for a NULL in each of them (an empty text,
-- 0, false, or a refused start-up), and an installation must be able to hold that state.
CREATE TABLE Patient_Data..tbHospitalInfo (
    Company                     varchar(100) NULL,  -- hospital name, report headings
    Address1                    varchar(150) NULL,
    TinNo                       varchar(20)  NULL,
    ContactNo                   varchar(50)  NULL,
    FinanceOfficer              varchar(60)  NULL,
    MTSServerName               varchar(30)  NULL,  -- handed to the search components of the suite
    ReceivablePassword          varchar(30)  NULL,
    GNWHCLimit                  float        NULL,
    ClientName                  varchar(10)  NULL,  -- the site code
    isChargeUnusedPackageItems  bit          NULL,
    isHMOItemized               bit          NULL,
    isHMOTabular                bit          NULL,
    isLoyaltyCard               bit          NULL,
    isSOAColumnar               bit          NULL,
    isAllowManual               bit          NULL   -- manual official-receipt dates (one site)
);
