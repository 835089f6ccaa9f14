-- What each account paid of an admission through allocations: every line an allocation posted,
-- under the account it was posted for, with its sign (a payment takes away, a correction gives
-- back). A company's share of a split account is never less than what it paid of it, and a
-- re-partition divides the balance together with what the companies already paid of their
-- shares; both read these lines. One flat view, so a filter by admission or account reaches the
-- tables; the callers sum per account and side.
CREATE VIEW Billing..vwVelkCompanyAllocationLines AS
SELECT S.IDNum, T.AccountNum, T.ItemID, S.DrCr, S.SignedAmount, S.LineID
FROM Billing..vwVelkSignedLines S JOIN Billing..tbVelkTransactions T ON T.LineID = S.LineID
WHERE EXISTS (SELECT 1 FROM Billing..tbVelkAllocatedCharges A WHERE A.LineID = T.LineID);
