-- A correction of a fee already posted (a negative 'FP' line after a posted fee of the same
-- doctor, admission and receipt) gives back what that posting paid, so while the correction
-- itself is unposted it is withheld and charged at the rate and the bank's charge the corrected
-- fee was posted with (the last such fee before it, when the receipt paid him more than once),
-- never the doctor file's or the tender's as they stand today. Once posted, its own mark keeps
-- them as every mark does. A correction of a fee never posted, or of one posted before the
-- marks kept a rate, reads the doctor file and the tender as before.
DROP VIEW Billing..vwVelkDoctorFeeLines;
CREATE VIEW Billing..vwVelkDoctorFeeLines AS
SELECT T.LineID, T.TransDate, T.IDNum, T.HospNum, T.RefNum, T.ItemID, T.Amount,
       CASE WHEN isnull(T.DisbursementType, '') = 'AR' THEN 'A'
            WHEN O.IDNum IS NOT NULL THEN 'O'
            WHEN P.AccountNum = P.HospNum THEN 'C'
            ELSE 'I' END AS PatientType,
       CASE WHEN O.IDNum IS NOT NULL THEN 'O' ELSE 'I' END AS Encounter,
       coalesce((SELECT max(K.PaidCopy) FROM Billing..tbVelkFeeDisbursement K WHERE K.LineID = T.LineID),
                CASE WHEN isnull(D.BankAccount, '') <> '' THEN 'B' ELSE 'L' END) AS Copy,
       coalesce((SELECT max(A.PaidAccount) FROM Billing..tbVelkFeeDisbursement A WHERE A.LineID = T.LineID AND A.PaidCopy IS NOT NULL),
                isnull(D.BankAccount, '')) AS BankAccount,
       ltrim(isnull(D.LastName, '') + ', ' + isnull(D.FirstName, '') + ' ' + isnull(D.MiddleName, '')) AS DoctorName,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PxName,
       coalesce((SELECT max(W.PaidRate) FROM Billing..tbVelkFeeDisbursement W WHERE W.LineID = T.LineID),
                CASE WHEN T.Amount < 0 AND NOT EXISTS (SELECT 1 FROM Billing..tbVelkFeeDisbursement U WHERE U.LineID = T.LineID)
                     THEN (SELECT max(F.PaidRate) FROM Billing..tbVelkFeeDisbursement F
                           WHERE F.LineID = (SELECT max(X.LineID) FROM Billing..tbVelkTransactions X
                                             WHERE X.IDNum = T.IDNum AND X.ItemID = T.ItemID AND X.RefNum = T.RefNum
                                               AND X.RevenueID = 'FP' AND X.Amount > 0 AND X.LineID < T.LineID
                                               AND EXISTS (SELECT 1 FROM Billing..tbVelkFeeDisbursement Z
                                                           WHERE Z.LineID = X.LineID AND Z.PaidRate IS NOT NULL))) END,
                D.WithholdingTax) AS WithholdingRate,
       isnull(R.Tender, 'CA') AS Tender, R.TenderDate, isnull(R.Bank, '') AS Bank,
       isnull(R.TenderNumber, '') AS TenderNumber, R.ClearingDays,
       coalesce((SELECT max(C.PaidCharge) FROM Billing..tbVelkFeeDisbursement C WHERE C.LineID = T.LineID),
                CASE WHEN T.Amount < 0 AND NOT EXISTS (SELECT 1 FROM Billing..tbVelkFeeDisbursement V WHERE V.LineID = T.LineID)
                     THEN (SELECT max(H.PaidCharge) FROM Billing..tbVelkFeeDisbursement H
                           WHERE H.LineID = (SELECT max(Y.LineID) FROM Billing..tbVelkTransactions Y
                                             WHERE Y.IDNum = T.IDNum AND Y.ItemID = T.ItemID AND Y.RefNum = T.RefNum
                                               AND Y.RevenueID = 'FP' AND Y.Amount > 0 AND Y.LineID < T.LineID
                                               AND EXISTS (SELECT 1 FROM Billing..tbVelkFeeDisbursement Q
                                                           WHERE Q.LineID = Y.LineID AND Q.PaidCharge IS NOT NULL))) END,
                isnull(R.BankCharge, 0)) AS BankCharge,
       (SELECT max(L.PostingDate) FROM Billing..tbVelkFeeDisbursement L WHERE L.LineID = T.LineID AND L.CopyNum = 1) AS LocalPosted,
       (SELECT max(B.PostingDate) FROM Billing..tbVelkFeeDisbursement B WHERE B.LineID = T.LineID AND B.CopyNum = 2) AS BankPosted,
       (SELECT max(N.DocNumber) FROM Billing..tbVelkFeeDisbursement N WHERE N.LineID = T.LineID) AS DocNumber,
       (SELECT max(G.PostingID) FROM Billing..tbVelkFeeDisbursement G WHERE G.LineID = T.LineID) AS PostingID
FROM Billing..tbVelkTransactions T
LEFT JOIN Patient_Data..tbPatient P ON P.IDNum = T.IDNum
LEFT JOIN Patient_Data..tbOutPatient O ON O.IDNum = T.IDNum
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = T.HospNum
LEFT JOIN Build_File..tbCoDoctor D ON D.DoctorID = T.ItemID
LEFT JOIN Billing..tbVelkReceiptTender R ON R.RefNum = T.RefNum
WHERE T.RevenueID = 'FP';
