-- The daily charges summaries read a period's figures, not its printed lines.
--
-- Both summaries group every charge of the period (per admission and department, per company), so
-- their first page needs every line. Read through vwVelkChargeLines each line was read twice and
-- looked up ten times for names and descriptions the summaries never print, or print once per
-- group. The figures below are the charge lines' own columns and their signed amount only; the
-- summaries sum them first and name the sums afterwards. The index gives every column they use,
-- so the period's lines never leave it.
CREATE INDEX ixVelkTransactions_DateCharge ON Billing..tbVelkTransactions
    (TransDate, DrCr, IDNum, RevenueID, Amount, PatientType, AccountNum, HospNum);

-- A charge is a debit or a doctor's fee that adds to the bill: the amount signed as
-- vwVelkSignedLines signs it (a code's negative sign turns it), kept when above zero.
CREATE VIEW Billing..vwVelkChargeFigures AS
SELECT T.LineID, T.TransDate, T.IDNum, T.HospNum, T.PatientType, T.RevenueID, T.DrCr, T.AccountNum,
       T.Amount * CASE WHEN R.Sign < 0 THEN -1 ELSE 1 END AS Amount
FROM Billing..tbVelkTransactions T
LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = T.RevenueID
WHERE T.DrCr IN ('D', 'P') AND T.Amount * CASE WHEN R.Sign < 0 THEN -1 ELSE 1 END > 0;
