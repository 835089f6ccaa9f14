-- What the rental reports read: every clinic-rental line with its occupant, its code's name, its
-- share of what the occupant owes (a 'WT' withholding takes away, every other code adds) and
-- where it stands: open while no receipt is stamped on it, paid by a receipt (RecordStatus '1'),
-- revoked, or carried (a later line took its amount over and counts it instead). Assessed is
-- paid plus open; a revoked line counts apart. Nothing is stored: each figure is the line's own
-- amount, as the rental windows count it.
CREATE VIEW Billing..vwVelkRentalLines AS
SELECT A.LineID, A.HospNum, A.IDNum, isnull(A.Name, A.HospNum) AS Occupant, A.RefNum, A.RevenueID,
       isnull(R.ItemName, A.RevenueID) AS Description, A.TransDate, A.Quantity, A.ORNumber, A.PostedDate,
       A.Amount * CASE WHEN A.RevenueID = 'WT' THEN -1 ELSE 1 END AS SignedAmount,
       CASE WHEN isnull(A.ORNumber, '') = '' THEN 'OPEN' WHEN A.RecordStatus = '1' THEN 'PAID'
            WHEN A.RecordStatus = 'R' THEN 'REVOKED' WHEN A.RecordStatus = 'C' THEN 'CARRIED' ELSE A.ORNumber END AS LineStatus,
       CASE WHEN isnull(A.ORNumber, '') = '' OR A.RecordStatus = '1'
            THEN A.Amount * CASE WHEN A.RevenueID = 'WT' THEN -1 ELSE 1 END ELSE 0 END AS Assessed,
       CASE WHEN isnull(A.ORNumber, '') <> '' AND A.RecordStatus = '1'
            THEN A.Amount * CASE WHEN A.RevenueID = 'WT' THEN -1 ELSE 1 END ELSE 0 END AS Paid,
       CASE WHEN isnull(A.ORNumber, '') <> '' AND A.RecordStatus = 'R'
            THEN A.Amount * CASE WHEN A.RevenueID = 'WT' THEN -1 ELSE 1 END ELSE 0 END AS Revoked,
       CASE WHEN isnull(A.ORNumber, '') = '' THEN A.Amount * CASE WHEN A.RevenueID = 'WT' THEN -1 ELSE 1 END ELSE 0 END
           AS OpenAmount
FROM Billing..tbCashassessment A
LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = A.RevenueID;
