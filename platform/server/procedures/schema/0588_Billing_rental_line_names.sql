-- A tenant's 'MC' line is the rental's other charges (the fixed phone, water and cable the batch
-- charges, or the charge window's "Misc."), named as the assessment's details name it; the
-- revenue-code file's name of 'MC' is the patients' bill's, which no tenant is charged.
DROP VIEW Billing..vwVelkRentalLines;
CREATE VIEW Billing..vwVelkRentalLines AS
SELECT A.LineID, A.HospNum, A.IDNum, isnull(A.Name, A.HospNum) AS Occupant, A.RefNum, A.RevenueID,
       CASE WHEN A.RevenueID = 'MC' THEN 'OTHER CHARGES' ELSE isnull(R.ItemName, A.RevenueID) END AS Description, A.TransDate, A.Quantity, A.ORNumber, A.PostedDate,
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
