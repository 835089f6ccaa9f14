-- A receipt's cancel mark is read as the hospital's server reads it, by its collation: 'c' marks
-- a receipt cancelled as 'C' does, for the rental lines' triggers as for every statement. A
-- trigger's body is SQLite's own, where an expression such as ifnull(Status, '') compares its
-- bytes (only a column brings its collation), so the triggers of the rental pairs compare the
-- column itself. Otherwise as they were.
DROP TRIGGER Billing..trCashassessmentReceipt;
CREATE TRIGGER Billing..trCashassessmentReceipt BEFORE UPDATE OF ORNumber, RecordStatus ON Billing..tbCashassessment
WHEN NEW.RecordStatus = '1' AND ifnull(NEW.ORNumber, '') <> ''
 AND (ifnull(OLD.ORNumber, '') <> NEW.ORNumber OR ifnull(OLD.RecordStatus, '') <> '1')
BEGIN
    SELECT RAISE(ABORT, 'tbCashassessment: the receipt stamped on a rental line is not on file.')
    WHERE NOT EXISTS (SELECT 1 FROM Billing..tbCashORMaster R WHERE R.RefNum = NEW.ORNumber);
    SELECT RAISE(ABORT, 'tbCashassessment: the receipt stamped on a rental line has been cancelled.')
    WHERE EXISTS (SELECT 1 FROM Billing..tbCashORMaster R WHERE R.RefNum = NEW.ORNumber AND R.Status = 'C');
    SELECT RAISE(ABORT, 'tbCashassessment: the receipt stamped on a rental line was issued to another payer.')
    WHERE EXISTS (SELECT 1 FROM Billing..tbCashORMaster R WHERE R.RefNum = NEW.ORNumber
                  AND upper(trim(ifnull(R.AccountNum, ''))) NOT IN ('', upper(NEW.HospNum),
                                                                    upper(substr(NEW.HospNum, 2, length(NEW.HospNum) - 2))));
    -- The rental's row counts its unpaid withholding as paid along with it, so that a receipt of
    -- exactly the net is taken.
    SELECT RAISE(ABORT, 'tbCashassessment: the receipt has not that much left to pay the rental lines with.')
    WHERE (SELECT V.Remainder FROM Billing..vwVelkReceiptRemainder V WHERE V.RefNum = NEW.ORNumber) + 0.00005 <
          CASE WHEN NEW.RevenueID = 'WT' THEN -NEW.Amount ELSE NEW.Amount END
          - CASE WHEN NEW.RevenueID = '28'
                 THEN ifnull((SELECT sum(W.Amount) FROM Billing..tbCashassessment W WHERE W.RefNum = NEW.RefNum
                              AND W.RevenueID = 'WT' AND W.LineID <> NEW.LineID
                              AND (ifnull(W.ORNumber, '') = ''
                                   OR (W.RecordStatus = '1' AND W.ORNumber IN (SELECT C.RefNum FROM Billing..tbCashORMaster C
                                                                               WHERE C.Status = 'C')))), 0)
                 ELSE 0 END;
END;

DROP TRIGGER Billing..trCashassessmentPaidKept;
CREATE TRIGGER Billing..trCashassessmentPaidKept BEFORE UPDATE OF ORNumber, RecordStatus ON Billing..tbCashassessment
WHEN OLD.RecordStatus = '1' AND ifnull(OLD.ORNumber, '') <> ''
 AND (ifnull(NEW.ORNumber, '') <> OLD.ORNumber OR ifnull(NEW.RecordStatus, '') <> '1')
BEGIN
    SELECT RAISE(ABORT, 'tbCashassessment: a rental line paid by a standing receipt is neither paid again, revoked nor carried.')
    WHERE NOT EXISTS (SELECT 1 FROM Billing..tbCashORMaster R WHERE R.RefNum = OLD.ORNumber AND R.Status = 'C');
END;

DROP TRIGGER Billing..trCashassessmentPairPaid;
CREATE TRIGGER Billing..trCashassessmentPairPaid AFTER UPDATE OF ORNumber, RecordStatus ON Billing..tbCashassessment
WHEN NEW.RevenueID IN ('28', 'WT') AND NEW.RecordStatus = '1' AND ifnull(NEW.ORNumber, '') <> ''
 AND (ifnull(OLD.ORNumber, '') <> NEW.ORNumber OR ifnull(OLD.RecordStatus, '') <> '1')
BEGIN
    UPDATE Billing..tbCashassessment SET ORNumber = NEW.ORNumber, RecordStatus = '1', isPartial = NEW.isPartial
    WHERE RefNum = NEW.RefNum AND RevenueID IN ('28', 'WT') AND RevenueID <> NEW.RevenueID
      AND (ifnull(ORNumber, '') = ''
           OR (RecordStatus = '1' AND ORNumber <> NEW.ORNumber
               AND ORNumber IN (SELECT C.RefNum FROM Billing..tbCashORMaster C WHERE C.Status = 'C')));
END;

DROP TRIGGER Billing..trCashassessmentPairRevoked;
CREATE TRIGGER Billing..trCashassessmentPairRevoked AFTER UPDATE OF ORNumber, RecordStatus ON Billing..tbCashassessment
WHEN NEW.RevenueID IN ('28', 'WT') AND NEW.ORNumber = 'REVOKED' AND ifnull(OLD.ORNumber, '') <> 'REVOKED'
BEGIN
    UPDATE Billing..tbCashassessment SET ORNumber = 'REVOKED', RecordStatus = 'R'
    WHERE RefNum = NEW.RefNum AND RevenueID IN ('28', 'WT') AND RevenueID <> NEW.RevenueID
      AND (ifnull(ORNumber, '') = ''
           OR (RecordStatus = '1'
               AND ORNumber IN (SELECT C.RefNum FROM Billing..tbCashORMaster C WHERE C.Status = 'C')));
END;
