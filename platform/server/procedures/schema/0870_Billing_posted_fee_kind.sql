-- The kind ('CC', 'CA', 'AR', 'CD', 'CH') and patient type ('I', 'O', 'C', 'A') a fee line was
-- posted under, kept with its marks when the period record files them, so that the bank file,
-- the local copy and every report of the period read a posted line where it was posted: an
-- admission's account changed afterwards (a cash patient's given to a company) or a receipt's
-- tender changed never moves a posted fee into a second file. Marks filed before these were kept
-- take them from their period record, or from their document's header.
ALTER TABLE Billing..tbVelkFeeDisbursement ADD
    PaidKind        varchar(2)   NULL,
    PaidType        char(1)      NULL;

UPDATE Billing..tbVelkFeeDisbursement
SET PaidKind = (SELECT P.Kind FROM Billing..tbVelkPostedDisbursement P WHERE P.PostingID = Billing..tbVelkFeeDisbursement.PostingID),
    PaidType = (SELECT P.PatientType FROM Billing..tbVelkPostedDisbursement P WHERE P.PostingID = Billing..tbVelkFeeDisbursement.PostingID)
WHERE PostingID IS NOT NULL;
UPDATE Billing..tbVelkFeeDisbursement
SET PaidKind = (SELECT H.Kind FROM Billing..tbbillPostedDisbHeader H WHERE H.DocNumber = Billing..tbVelkFeeDisbursement.DocNumber),
    PaidType = (SELECT H.PatientType FROM Billing..tbbillPostedDisbHeader H WHERE H.DocNumber = Billing..tbVelkFeeDisbursement.DocNumber)
WHERE PaidKind IS NULL AND DocNumber IS NOT NULL;

-- The fee lines as before, with the kind and type a posted line was filed under (PostedKind,
-- PostedType; NULL while unposted), and a posted line's PatientType is the one it was posted
-- under, not the one its admission's account gives today.
DROP VIEW Billing..vwVelkDoctorFeeLines;
CREATE VIEW Billing..vwVelkDoctorFeeLines AS
SELECT T.LineID, T.TransDate, T.IDNum, T.HospNum, T.RefNum, T.ItemID, T.Amount,
       coalesce((SELECT max(PT.PaidType) FROM Billing..tbVelkFeeDisbursement PT WHERE PT.LineID = T.LineID),
                CASE WHEN isnull(T.DisbursementType, '') = 'AR' THEN 'A'
                     WHEN O.IDNum IS NOT NULL THEN 'O'
                     WHEN P.AccountNum = P.HospNum THEN 'C'
                     ELSE 'I' END) AS PatientType,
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
       (SELECT max(G.PostingID) FROM Billing..tbVelkFeeDisbursement G WHERE G.LineID = T.LineID) AS PostingID,
       (SELECT max(PK.PaidKind) FROM Billing..tbVelkFeeDisbursement PK WHERE PK.LineID = T.LineID) AS PostedKind,
       (SELECT max(PY.PaidType) FROM Billing..tbVelkFeeDisbursement PY WHERE PY.LineID = T.LineID) AS PostedType
FROM Billing..tbVelkTransactions T
LEFT JOIN Patient_Data..tbPatient P ON P.IDNum = T.IDNum
LEFT JOIN Patient_Data..tbOutPatient O ON O.IDNum = T.IDNum
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = T.HospNum
LEFT JOIN Build_File..tbCoDoctor D ON D.DoctorID = T.ItemID
LEFT JOIN Billing..tbVelkReceiptTender R ON R.RefNum = T.RefNum
WHERE T.RevenueID = 'FP';
