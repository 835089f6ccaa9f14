-- A refund gives back money the patient paid, and interest on an unpaid bill is charged on the
-- balance: neither is a charge of a service, though both add to the bill. The daily charges (the
-- lines and their figures) leave out the refund codes ('RV' and '99' of the refund vouchers,
-- 'CA', 'MT', 'DX', 'SP' of their kinds, 'WD' of the doctors' fees), the interest 'IR', and the
-- lines that only move money between an account's sides ('AF', a deposit applied to the doctors'
-- fees; 'AI', an allocation's counter-line), beside the beginning balance 'BF' that 0650 leaves
-- out. Both views are made again, as they were, without them; the two keep one list.
DROP VIEW Billing..vwVelkChargeLines;
CREATE VIEW Billing..vwVelkChargeLines AS
SELECT L.LineID, L.TransDate, convert(datetime, convert(varchar(10), L.TransDate, 101), 101) AS ChargeDay,
       L.IDNum, L.HospNum, L.PatientName, L.PatientType, L.RefNum,
       L.RevenueID, isnull(L.RevenueName, L.RevenueID) AS Department, L.Description, L.Quantity,
       L.SignedAmount AS Amount, L.BillPart,
       L.AccountNum, L.AccountName,
       isnull(C.Class, '') AS ClassCode,
       CASE WHEN C.AccountNum IS NULL THEN 'PERSONAL'
            ELSE isnull(B.BusinessClass, CASE WHEN isnull(C.Class, '') = '' THEN 'NO BUSINESS CLASS' ELSE C.Class END) END
           AS BusinessClass
FROM Billing..vwVelkReportLines L
LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = L.AccountNum
LEFT JOIN Build_File..tbCoBusinessClass B ON B.Code = C.Class
WHERE L.DrCr IN ('D', 'P') AND L.SignedAmount > 0
  AND isnull(L.RevenueID, '') NOT IN ('BF', 'RV', '99', 'CA', 'MT', 'DX', 'SP', 'WD', 'IR', 'AF', 'AI');

DROP VIEW Billing..vwVelkChargeFigures;
CREATE VIEW Billing..vwVelkChargeFigures AS
SELECT T.LineID, T.TransDate, T.IDNum, T.HospNum, T.PatientType, T.RevenueID, T.DrCr, T.AccountNum,
       T.Amount * CASE WHEN R.Sign < 0 THEN -1 ELSE 1 END AS Amount
FROM Billing..tbVelkTransactions T
LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = T.RevenueID
WHERE T.DrCr IN ('D', 'P') AND T.Amount * CASE WHEN R.Sign < 0 THEN -1 ELSE 1 END > 0
  AND isnull(T.RevenueID, '') NOT IN ('BF', 'RV', '99', 'CA', 'MT', 'DX', 'SP', 'WD', 'IR', 'AF', 'AI');
