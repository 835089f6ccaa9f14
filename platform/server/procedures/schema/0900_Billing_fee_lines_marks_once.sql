-- The fee lines as 0870 gives them, figure for figure, with a line's marks read once: the view
-- looked the marks up again for every column it takes from them (a dozen lookups a line), which
-- made every doctors' fee report of a year at a large hospital twice as slow. A line has at most
-- two marks, its local copy's (1) and its bank copy's (2), each found by the marks' key; a figure
-- taken from the marks is the larger of the two, as it was before. Folding the marks by line in a
-- subquery instead read the whole table for every report, however few lines it prints.
DROP VIEW Billing..vwVelkDoctorFeeLines;
CREATE VIEW Billing..vwVelkDoctorFeeLines AS
SELECT T.LineID, T.TransDate, T.IDNum, T.HospNum, T.RefNum, T.ItemID, T.Amount,
       coalesce(CASE WHEN F2.PaidType IS NULL OR F1.PaidType >= F2.PaidType THEN coalesce(F1.PaidType, F2.PaidType) ELSE F2.PaidType END,
                CASE WHEN isnull(T.DisbursementType, '') = 'AR' THEN 'A'
                     WHEN O.IDNum IS NOT NULL THEN 'O'
                     WHEN P.AccountNum = P.HospNum THEN 'C'
                     ELSE 'I' END) AS PatientType,
       CASE WHEN O.IDNum IS NOT NULL THEN 'O' ELSE 'I' END AS Encounter,
       coalesce(CASE WHEN F2.PaidCopy IS NULL OR F1.PaidCopy >= F2.PaidCopy THEN coalesce(F1.PaidCopy, F2.PaidCopy) ELSE F2.PaidCopy END, CASE WHEN isnull(D.BankAccount, '') <> '' THEN 'B' ELSE 'L' END) AS Copy,
       coalesce(CASE WHEN CASE WHEN F2.PaidCopy IS NOT NULL THEN F2.PaidAccount END IS NULL OR CASE WHEN F1.PaidCopy IS NOT NULL THEN F1.PaidAccount END >= CASE WHEN F2.PaidCopy IS NOT NULL THEN F2.PaidAccount END THEN coalesce(CASE WHEN F1.PaidCopy IS NOT NULL THEN F1.PaidAccount END, CASE WHEN F2.PaidCopy IS NOT NULL THEN F2.PaidAccount END) ELSE CASE WHEN F2.PaidCopy IS NOT NULL THEN F2.PaidAccount END END, isnull(D.BankAccount, '')) AS BankAccount,
       ltrim(isnull(D.LastName, '') + ', ' + isnull(D.FirstName, '') + ' ' + isnull(D.MiddleName, '')) AS DoctorName,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PxName,
       coalesce(CASE WHEN F2.PaidRate IS NULL OR F1.PaidRate >= F2.PaidRate THEN coalesce(F1.PaidRate, F2.PaidRate) ELSE F2.PaidRate END,
                CASE WHEN T.Amount < 0 AND F1.LineID IS NULL AND F2.LineID IS NULL
                     THEN (SELECT max(F.PaidRate) FROM Billing..tbVelkFeeDisbursement F
                           WHERE F.LineID = (SELECT max(X.LineID) FROM Billing..tbVelkTransactions X
                                             WHERE X.IDNum = T.IDNum AND X.ItemID = T.ItemID AND X.RefNum = T.RefNum
                                               AND X.RevenueID = 'FP' AND X.Amount > 0 AND X.LineID < T.LineID
                                               AND EXISTS (SELECT 1 FROM Billing..tbVelkFeeDisbursement Z
                                                           WHERE Z.LineID = X.LineID AND Z.PaidRate IS NOT NULL))) END,
                D.WithholdingTax) AS WithholdingRate,
       isnull(R.Tender, 'CA') AS Tender, R.TenderDate, isnull(R.Bank, '') AS Bank,
       isnull(R.TenderNumber, '') AS TenderNumber, R.ClearingDays,
       coalesce(CASE WHEN F2.PaidCharge IS NULL OR F1.PaidCharge >= F2.PaidCharge THEN coalesce(F1.PaidCharge, F2.PaidCharge) ELSE F2.PaidCharge END,
                CASE WHEN T.Amount < 0 AND F1.LineID IS NULL AND F2.LineID IS NULL
                     THEN (SELECT max(H.PaidCharge) FROM Billing..tbVelkFeeDisbursement H
                           WHERE H.LineID = (SELECT max(Y.LineID) FROM Billing..tbVelkTransactions Y
                                             WHERE Y.IDNum = T.IDNum AND Y.ItemID = T.ItemID AND Y.RefNum = T.RefNum
                                               AND Y.RevenueID = 'FP' AND Y.Amount > 0 AND Y.LineID < T.LineID
                                               AND EXISTS (SELECT 1 FROM Billing..tbVelkFeeDisbursement Q
                                                           WHERE Q.LineID = Y.LineID AND Q.PaidCharge IS NOT NULL))) END,
                isnull(R.BankCharge, 0)) AS BankCharge,
       CASE WHEN F1.LineID IS NOT NULL THEN F1.PostingDate END AS LocalPosted,
       CASE WHEN F2.LineID IS NOT NULL THEN F2.PostingDate END AS BankPosted,
       CASE WHEN F2.DocNumber IS NULL OR F1.DocNumber >= F2.DocNumber THEN coalesce(F1.DocNumber, F2.DocNumber) ELSE F2.DocNumber END AS DocNumber,
       CASE WHEN F2.PostingID IS NULL OR F1.PostingID >= F2.PostingID THEN coalesce(F1.PostingID, F2.PostingID) ELSE F2.PostingID END AS PostingID,
       CASE WHEN F2.PaidKind IS NULL OR F1.PaidKind >= F2.PaidKind THEN coalesce(F1.PaidKind, F2.PaidKind) ELSE F2.PaidKind END AS PostedKind,
       CASE WHEN F2.PaidType IS NULL OR F1.PaidType >= F2.PaidType THEN coalesce(F1.PaidType, F2.PaidType) ELSE F2.PaidType END AS PostedType
FROM Billing..tbVelkTransactions T
LEFT JOIN Patient_Data..tbPatient P ON P.IDNum = T.IDNum
LEFT JOIN Patient_Data..tbOutPatient O ON O.IDNum = T.IDNum
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = T.HospNum
LEFT JOIN Build_File..tbCoDoctor D ON D.DoctorID = T.ItemID
LEFT JOIN Billing..tbVelkReceiptTender R ON R.RefNum = T.RefNum
LEFT JOIN Billing..tbVelkFeeDisbursement F1 ON F1.LineID = T.LineID AND F1.CopyNum = 1
LEFT JOIN Billing..tbVelkFeeDisbursement F2 ON F2.LineID = T.LineID AND F2.CopyNum = 2
WHERE T.RevenueID = 'FP';
