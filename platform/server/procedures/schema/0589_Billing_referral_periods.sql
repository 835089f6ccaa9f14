-- A referral-discount document fixes a period: one that ends before it starts, or that shares a
-- day with a document still posted, would hold no line or fight the standing document for its
-- lines. The posting checks first; this keeps any caller to it. A revoked ('C') document no
-- longer holds its period. (A trigger's body is SQLite's own: dates are ISO texts there.)
CREATE TRIGGER Billing..trDoctorsReferralHeaderPeriod BEFORE INSERT ON Billing..tbDoctorsReferralHeader
BEGIN
    SELECT RAISE(ABORT, 'tbDoctorsReferralHeader: the period starts after it ends.')
    WHERE NEW.StartDate > NEW.EndDate;
    SELECT RAISE(ABORT, 'tbDoctorsReferralHeader: the period shares days with a document posted already.')
    WHERE NEW.Status = 'P' AND EXISTS (SELECT 1 FROM Billing..tbDoctorsReferralHeader H WHERE H.Status = 'P'
                                       AND H.StartDate <= NEW.EndDate AND H.EndDate >= NEW.StartDate);
END;
