-- The company payments allocated to doctors' fees ('FP'), by doctor: the allocated fees reports
-- read a doctor at a time, each part its doctor's allocations from this index alone, and count
-- the allocations whose code is a doctor's by a look-up per doctor.
CREATE INDEX ixVelkTransactions_FeeAllocations ON Billing..tbVelkTransactions (ItemID, RevenueID) WHERE RevenueID = 'FP';
