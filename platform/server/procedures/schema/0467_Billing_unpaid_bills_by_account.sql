-- The summary of unpaid bills is read an account name at a time, so that its first page shows
-- before the last account's bills are read: without this, each name would scan every row the
-- workstation prepared.
CREATE INDEX ixVelkRepUnpaidBills_Account ON Billing..tbVelkRepUnpaidBills (ConnectionID, AccountName);
