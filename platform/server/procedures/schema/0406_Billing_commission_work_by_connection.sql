-- A commission run empties and refills its work list of fully paid admissions; two
-- workstations running at once each keep their own list under their connection.
ALTER TABLE Billing..tbVelkReceivableDorvan ADD ConnectionID varchar(80) NULL;
CREATE INDEX ixVelkReceivableDorvanConnection ON Billing..tbVelkReceivableDorvan (ConnectionID, IDNum);
