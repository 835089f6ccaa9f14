-- A receipt may pay clinic-rental lines as well as patients' accounts, so what is left of it is
-- its amount less both: the company and doctors' payments ('CP', 'FP') posted against its number
-- and the rental lines it paid (a withholding 'WT' paid with its rental gives back). Every reader
-- of a receipt's remainder (allocation, lump sums, rental payments) reads it here.
DROP VIEW Billing..vwVelkReceiptRemainder;
CREATE VIEW Billing..vwVelkReceiptRemainder AS
SELECT R.RefNum, R.TransDate, R.Amount, R.AccountNum, R.CompanyID, R.CheckNum, R.CollectorID, R.Status,
       isnull((SELECT sum(T.Amount) FROM Billing..tbVelkTransactions T
                WHERE T.RefNum = R.RefNum AND T.RevenueID IN ('CP', 'FP')), 0)
       + isnull((SELECT sum(CASE WHEN A.RevenueID = 'WT' THEN -A.Amount ELSE A.Amount END) FROM Billing..tbCashassessment A
                 WHERE A.ORNumber = R.RefNum AND A.RecordStatus = '1'), 0) AS Allocated,
       R.Amount - isnull((SELECT sum(T.Amount) FROM Billing..tbVelkTransactions T
                           WHERE T.RefNum = R.RefNum AND T.RevenueID IN ('CP', 'FP')), 0)
       - isnull((SELECT sum(CASE WHEN A.RevenueID = 'WT' THEN -A.Amount ELSE A.Amount END) FROM Billing..tbCashassessment A
                 WHERE A.ORNumber = R.RefNum AND A.RecordStatus = '1'), 0) AS Remainder
FROM Billing..tbCashORMaster R;
CREATE INDEX ixCashassessment_ORNumber ON Billing..tbCashassessment (ORNumber);

-- A receipt stamped on a clinic-rental line pays it, so the receipt must be one that can: on
-- file, not cancelled, issued to the occupant (its AccountNum the rental account "0" + code +
-- "R" or the doctor's code) or over the counter to nobody's account, and with that much left.
-- The payment window checks the same first; this keeps any caller to it.
--
-- A rental '28' is paid with its withholding 'WT' in one statement, row by row: the rental's
-- row counts its open withholding as paid along with it, so that a receipt of exactly the net
-- is taken. (A trigger's body is SQLite's own.)
CREATE TRIGGER Billing..trCashassessmentReceipt BEFORE UPDATE OF ORNumber, RecordStatus ON Billing..tbCashassessment
WHEN NEW.RecordStatus = '1' AND ifnull(NEW.ORNumber, '') <> ''
 AND (ifnull(OLD.ORNumber, '') <> NEW.ORNumber OR ifnull(OLD.RecordStatus, '') <> '1')
BEGIN
    SELECT RAISE(ABORT, 'tbCashassessment: the receipt stamped on a rental line is not on file.')
    WHERE NOT EXISTS (SELECT 1 FROM Billing..tbCashORMaster R WHERE R.RefNum = NEW.ORNumber);
    SELECT RAISE(ABORT, 'tbCashassessment: the receipt stamped on a rental line has been cancelled.')
    WHERE EXISTS (SELECT 1 FROM Billing..tbCashORMaster R WHERE R.RefNum = NEW.ORNumber AND ifnull(R.Status, '') = 'C');
    SELECT RAISE(ABORT, 'tbCashassessment: the receipt stamped on a rental line was issued to another payer.')
    WHERE EXISTS (SELECT 1 FROM Billing..tbCashORMaster R WHERE R.RefNum = NEW.ORNumber
                  AND upper(trim(ifnull(R.AccountNum, ''))) NOT IN ('', upper(NEW.HospNum),
                                                                    upper(substr(NEW.HospNum, 2, length(NEW.HospNum) - 2))));
    SELECT RAISE(ABORT, 'tbCashassessment: the receipt has not that much left to pay the rental lines with.')
    WHERE (SELECT V.Remainder FROM Billing..vwVelkReceiptRemainder V WHERE V.RefNum = NEW.ORNumber) + 0.00005 <
          CASE WHEN NEW.RevenueID = 'WT' THEN -NEW.Amount ELSE NEW.Amount END
          - CASE WHEN NEW.RevenueID = '28'
                 THEN ifnull((SELECT sum(W.Amount) FROM Billing..tbCashassessment W WHERE W.RefNum = NEW.RefNum
                              AND W.RevenueID = 'WT' AND ifnull(W.ORNumber, '') = ''), 0)
                 ELSE 0 END;
END;
