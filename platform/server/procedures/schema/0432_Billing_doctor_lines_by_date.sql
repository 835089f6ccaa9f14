-- A period's doctors' lines (DrCr 'P') are a fraction of the period's lines: with the side and
-- the admission beside the posting date, a report over them picks those lines and lists the
-- period's admissions from the index alone, without reading the rows of the other lines. The
-- date comes first so that a statement over every doctor's line of any date keeps the indexes
-- by admission.
CREATE INDEX ixVelkTransactions_DateSide ON Billing..tbVelkTransactions (TransDate, DrCr, IDNum);
