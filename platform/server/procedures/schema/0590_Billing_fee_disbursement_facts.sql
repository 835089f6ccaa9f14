-- What a posting fixes about each fee line it marks, kept with the mark, so that nothing read
-- later moves a posted fee: the copy it is paid by ('B' bank, 'L' local) and the bank account it
-- is paid to as the doctor's record stood when it was posted, and the posted period
-- (tbVelkPostedDisbursement) that filed it under its document number, so that unposting one
-- period takes back its own marks and not those of another period filed under the same number.
-- Marks made before these were kept have them NULL: their copy and account are still read from
-- the doctor's record, and their period is the document's.
ALTER TABLE Billing..tbVelkFeeDisbursement ADD
    PaidCopy        char(1)      NULL,
    PaidAccount     varchar(30)  NULL,
    PostingID       int          NULL;
CREATE INDEX ixVelkFeeDisbursement_Posting ON Billing..tbVelkFeeDisbursement (PostingID);

-- The fee lines as before, but a posted line's copy and bank account are those it was posted
-- under; an unposted line's still follow the doctor's record.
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
       D.WithholdingTax AS WithholdingRate,
       isnull(R.Tender, 'CA') AS Tender, R.TenderDate, isnull(R.Bank, '') AS Bank,
       isnull(R.TenderNumber, '') AS TenderNumber, R.ClearingDays, isnull(R.BankCharge, 0) AS BankCharge,
       (SELECT max(L.PostingDate) FROM Billing..tbVelkFeeDisbursement L WHERE L.LineID = T.LineID AND L.CopyNum = 1) AS LocalPosted,
       (SELECT max(B.PostingDate) FROM Billing..tbVelkFeeDisbursement B WHERE B.LineID = T.LineID AND B.CopyNum = 2) AS BankPosted,
       (SELECT max(N.DocNumber) FROM Billing..tbVelkFeeDisbursement N WHERE N.LineID = T.LineID) AS DocNumber
FROM Billing..tbVelkTransactions T
LEFT JOIN Patient_Data..tbPatient P ON P.IDNum = T.IDNum
LEFT JOIN Patient_Data..tbOutPatient O ON O.IDNum = T.IDNum
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = T.HospNum
LEFT JOIN Build_File..tbCoDoctor D ON D.DoctorID = T.ItemID
LEFT JOIN Billing..tbVelkReceiptTender R ON R.RefNum = T.RefNum
WHERE T.RevenueID = 'FP';
