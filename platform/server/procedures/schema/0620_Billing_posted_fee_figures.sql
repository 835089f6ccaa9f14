-- What a posting paid, kept with each mark beside the copy and the account it already keeps: the
-- doctor's withholding rate (a fraction, as the doctor file holds it), the bank's charge in per
-- cent and the net the line paid. A posted line is read by these and never by the doctor file or
-- the tender as they stand today, so a rate changed after the posting leaves its bank file, its
-- supporting copy and its reports as they were. Marks made before these were kept have them NULL
-- and are read from the doctor file and the tender as before.
ALTER TABLE Billing..tbVelkFeeDisbursement ADD
    PaidRate        money        NULL,
    PaidCharge      money        NULL,
    PaidNet         money        NULL;

-- A doctor's net that a posting left below zero (a correction larger than the period's fees):
-- no bank record can pay less than nothing, so the shortfall is carried, by the posting that
-- made it, into the doctor's next posting to the bank, whose file pays that much less. Amount is
-- the shortfall (below zero); From... the posting and the account it fell short on; Into... the
-- posting and the account that took it (NULL while it waits). Unposting the taking posting lets
-- the shortfall wait again; unposting the posting that made it takes the row away.
CREATE TABLE Billing..tbVelkDoctorCarry (
    CarryID         int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    DoctorID        varchar(10)  NOT NULL,
    Amount          money        NOT NULL,
    FromPostingID   int          NOT NULL,
    FromAccount     varchar(30)  NOT NULL,
    IntoPostingID   int          NULL,
    IntoAccount     varchar(30)  NULL
);
CREATE INDEX ixVelkDoctorCarry_Doctor ON Billing..tbVelkDoctorCarry (DoctorID, IntoPostingID);
CREATE INDEX ixVelkDoctorCarry_From ON Billing..tbVelkDoctorCarry (FromPostingID);

-- The fee lines as before, but a posted line's withholding rate and bank charge are those it was
-- posted with; an unposted line's still follow the doctor file and the tender.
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
                D.WithholdingTax) AS WithholdingRate,
       isnull(R.Tender, 'CA') AS Tender, R.TenderDate, isnull(R.Bank, '') AS Bank,
       isnull(R.TenderNumber, '') AS TenderNumber, R.ClearingDays,
       coalesce((SELECT max(C.PaidCharge) FROM Billing..tbVelkFeeDisbursement C WHERE C.LineID = T.LineID),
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
