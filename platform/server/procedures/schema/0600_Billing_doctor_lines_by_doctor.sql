-- One doctor's lines of a period, from an index of the doctors' lines alone (DrCr 'P', a quarter
-- of the lines): the doctors' reports are read a doctor at a time, so that the first page waits
-- for the first doctor's lines, not for every doctor's of the year; the doctors' lines whose code
-- names no doctor are found by reading this index alone (the side is in it for that). Only a
-- statement that asks for the doctors' side takes it, so the plans over the other sides stay.
CREATE INDEX ixVelkTransactions_DoctorDate ON Billing..tbVelkTransactions (ItemID, TransDate, DrCr) WHERE DrCr = 'P';
