-- The daily revenue summaries' figures index is the start of the daily charges summaries' one
-- (same columns in the same order, two more at the end), so it serves both. Each index on the
-- lines table is written on every posted charge; one of the two is enough.
DROP INDEX ixVelkTransactions_DateCode;
