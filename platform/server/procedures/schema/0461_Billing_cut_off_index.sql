-- The cut-off layouts sum an account's lines posted up to a day: with the posting date beside
-- the amounts, those sums read the index alone instead of every line's row, which on a large
-- hospital is the difference between a tenth of a second and half a second per day of the
-- daily discharges.
CREATE INDEX ixVelkTransactions_CutOff ON Billing..tbVelkTransactions (IDNum, TransDate, RevenueID, DrCr, Amount);
