-- What the suite's components give beyond the code lists of 0500.

-- The clerks of an out-patient visit, as an admission has them: the patient search gives the
-- three employee codes of a visit too, and the ledger shows the clerks' names.
ALTER TABLE Patient_Data..tbOutPatient ADD
    AdmittingClerk  varchar(10)  NULL,
    BillingClerk    varchar(10)  NULL,
    DischargeClerk  varchar(10)  NULL;

-- The zone of a barangay is its code: the windows keep it in their barangay-code boxes, send it
-- with the zoning of an account and print the collection schedule of one barangay by it, and the
-- billing component's barangay search finds the barangay by it.
CREATE INDEX ixVelkBarangay_Zone ON Billing..tbVelkBarangay (Zone);
