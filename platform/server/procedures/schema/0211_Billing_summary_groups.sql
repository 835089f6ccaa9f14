-- A line code's MedicareType holds its PHIC group as a code ('1' room and board, '2' drugs and
-- medicines, '3' x-ray, lab. and others, '4' operating room), the same code the bill breakdown
-- reads. The summaries print and order their groups by name, so the classed lines turn the
-- code into the group's name here; any other value falls with the lines that have none.
DROP VIEW Billing..vwVelkSummaryLines;
CREATE VIEW Billing..vwVelkSummaryLines AS
SELECT X.LineID, X.IDNum, X.InConfinement, X.PersonalPayment, X.RevenueID, X.SignedAmount, X.Kind,
       CASE WHEN X.Kind = 'Y' THEN 'Y' WHEN X.DrCr = 'P' THEN 'F' ELSE 'H' END AS Section,
       CASE WHEN X.Kind = 'M' OR (X.Kind = 'C' AND X.DrCr = 'P') THEN X.ItemID ELSE X.RevenueID END AS GroupKey,
       CASE WHEN X.Kind = 'M' AND X.DrCr = 'P' THEN X.Description
            WHEN X.Kind = 'M' THEN isnull(G.ItemName, X.ItemID)
            WHEN X.Kind = 'C' AND X.DrCr = 'P' THEN X.Description
            ELSE X.Department END AS Department,
       CASE WHEN X.DrCr = 'P' THEN 'PROFESSIONAL FEES'
            ELSE CASE rtrim(ltrim(CASE WHEN X.Kind = 'M' THEN isnull(G.MedicareType, '') ELSE isnull(X.MedicareType, '') END))
                      WHEN '1' THEN 'ROOM AND BOARD'
                      WHEN '2' THEN 'DRUGS AND MEDICINES'
                      WHEN '3' THEN 'X-RAY, LAB. AND OTHERS'
                      WHEN '4' THEN 'OPERATING ROOM'
                      ELSE 'OTHERS' END
       END AS MedicareType,
       CASE WHEN X.RevenueID IN ('PK', 'EP') THEN 1 ELSE 0 END AS IsPackage,
       CASE WHEN X.Kind = 'C' THEN X.SignedAmount ELSE -X.SignedAmount END AS Amount
FROM (SELECT L.LineID, L.IDNum, L.InConfinement, L.PersonalPayment, L.RevenueID, L.ItemID, L.Description, L.Department,
             L.DrCr, L.SignedAmount, R.MedicareType,
             CASE WHEN L.PHICBenefit IS NOT NULL THEN 'M'
                  WHEN NOT (R.Sign < 0 OR (isnull(R.Sign, 0) = 0 AND L.DrCr = 'C')) THEN 'C'
                  WHEN isnull(R.ItemName, '') LIKE '%DISCOUNT%' THEN 'D'
                  ELSE 'Y' END AS Kind
      FROM Billing..vwVelkStatementLines L
      LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = L.RevenueID) X
LEFT JOIN Build_File..tbCoRevenueCode G ON G.RevenueID = X.ItemID;
