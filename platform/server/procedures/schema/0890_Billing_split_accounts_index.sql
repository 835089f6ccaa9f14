-- A company's agings and statements read a split admission's share through the company it was
-- split to (Account1 to Account5): an index on each slot lets a filter by one company find its
-- few splits, where the reading otherwise goes through every admission discharged in the period
-- and looks each one up among the splits. The splits are written by one save and read by every
-- company report.
CREATE INDEX ixVelkMultipleCompanyMaster_Account1 ON Billing..tbVelkMultipleCompanyMaster (Account1);
CREATE INDEX ixVelkMultipleCompanyMaster_Account2 ON Billing..tbVelkMultipleCompanyMaster (Account2);
CREATE INDEX ixVelkMultipleCompanyMaster_Account3 ON Billing..tbVelkMultipleCompanyMaster (Account3);
CREATE INDEX ixVelkMultipleCompanyMaster_Account4 ON Billing..tbVelkMultipleCompanyMaster (Account4);
CREATE INDEX ixVelkMultipleCompanyMaster_Account5 ON Billing..tbVelkMultipleCompanyMaster (Account5);
