-- Corrections of receipts and admissions: the zone of an admission or visit for the
-- collectors, and the list of lump sums the report reads.

-- The collection zone of an admission or visit: one row per admission, replaced by a later
-- save. The discharge date and the two amounts are kept as the zoning window sent them (the
-- amounts as the texts it showed), with who saved them and when.
CREATE TABLE Billing..tbVelkZoning (
    IDNum           varchar(10)  NOT NULL PRIMARY KEY,
    Zone            varchar(10)  NOT NULL,
    DcrDate         datetime     NULL,
    HospitalBill    varchar(30)  NULL,
    MedicalFee      varchar(30)  NULL,
    UserID          varchar(10)  NULL,
    ZonedDate       datetime     NOT NULL
);

-- The receipts (lump sums) with their company's and collector's names and what is left of
-- each, for the list of lump sums. Cancelled receipts stay out.
CREATE VIEW Billing..vwVelkLumpsumList AS
SELECT R.RefNum, R.TransDate, isnull(R.AccountNum, '') AS AccountNum, isnull(C.Company, '') AS Company,
       isnull(R.CheckNum, '') AS CheckNum, isnull(R.CollectorID, '') AS CollectorID,
       isnull(K.CollectorName, '') AS CollectorName, R.Amount, R.Allocated, R.Remainder
FROM Billing..vwVelkReceiptRemainder R
LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = R.AccountNum
LEFT JOIN Billing..tbCashCollector K ON K.CollectorID = R.CollectorID
WHERE isnull(R.Status, '') <> 'C';
