-- A rental line stamped with a receipt that was cancelled afterwards was paid by nothing: it reads
-- as open (and its amount as open) on every rental report, never as paid, until another receipt
-- pays it or it is revoked. Otherwise as before.
DROP VIEW Billing..vwVelkRentalLines;
CREATE VIEW Billing..vwVelkRentalLines AS
SELECT A.LineID, A.HospNum, A.IDNum, isnull(A.Name, A.HospNum) AS Occupant, A.RefNum, A.RevenueID,
       CASE WHEN A.RevenueID = 'MC' THEN 'OTHER CHARGES' ELSE isnull(R.ItemName, A.RevenueID) END AS Description, A.TransDate, A.Quantity, A.ORNumber, A.PostedDate,
       A.Amount * CASE WHEN A.RevenueID = 'WT' THEN -1 ELSE 1 END AS SignedAmount,
       CASE WHEN isnull(A.ORNumber, '') = '' THEN 'OPEN'
            WHEN A.RecordStatus = '1' AND EXISTS (SELECT 1 FROM Billing..tbCashORMaster X WHERE X.RefNum = A.ORNumber AND X.Status = 'C')
            THEN 'OPEN'
            WHEN A.RecordStatus = '1' THEN 'PAID'
            WHEN A.RecordStatus = 'R' THEN 'REVOKED' WHEN A.RecordStatus = 'C' THEN 'CARRIED' ELSE A.ORNumber END AS LineStatus,
       CASE WHEN isnull(A.ORNumber, '') = '' OR A.RecordStatus = '1'
            THEN A.Amount * CASE WHEN A.RevenueID = 'WT' THEN -1 ELSE 1 END ELSE 0 END AS Assessed,
       CASE WHEN isnull(A.ORNumber, '') <> '' AND A.RecordStatus = '1'
                 AND NOT EXISTS (SELECT 1 FROM Billing..tbCashORMaster Y WHERE Y.RefNum = A.ORNumber AND Y.Status = 'C')
            THEN A.Amount * CASE WHEN A.RevenueID = 'WT' THEN -1 ELSE 1 END ELSE 0 END AS Paid,
       CASE WHEN isnull(A.ORNumber, '') <> '' AND A.RecordStatus = 'R'
            THEN A.Amount * CASE WHEN A.RevenueID = 'WT' THEN -1 ELSE 1 END ELSE 0 END AS Revoked,
       CASE WHEN isnull(A.ORNumber, '') = ''
                 OR (A.RecordStatus = '1'
                     AND EXISTS (SELECT 1 FROM Billing..tbCashORMaster Z WHERE Z.RefNum = A.ORNumber AND Z.Status = 'C'))
            THEN A.Amount * CASE WHEN A.RevenueID = 'WT' THEN -1 ELSE 1 END ELSE 0 END
           AS OpenAmount
FROM Billing..tbCashassessment A
LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = A.RevenueID;
