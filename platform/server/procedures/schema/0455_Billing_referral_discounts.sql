-- Doctors' referral discounts: the line code a referral discount is posted under, and the
-- numbered documents that fix a period of them.
--
-- A referral discount is a line on side 'C' under 'RD', with the referring doctor as its
-- ItemID; it takes away from the bill like every discount type, so it is one of them.
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign, ARCode, ARAdjustCode, LGRP, WithItems,
                                         SearchInventory, LocationID, SectionID, isActive)
VALUES ('RD', 'REFERRAL DISCOUNT', 'C', -1, 'HA920', 'HA920', 'S', 0, 0, '', NULL, 1);
INSERT INTO Build_File..tbCoDiscountType (DiscountCode, Description) VALUES ('RD', 'REFERRAL DISCOUNT');

-- One row per document, written positionally by the posting: number, user, period, time of
-- posting, status ('P' posted, 'C' revoked). A number is issued once, whichever workstation
-- drew it: the unique key refuses a second header under it.
CREATE TABLE Billing..tbDoctorsReferralHeader (
    DocNum          varchar(10)  NOT NULL UNIQUE,
    UserID          varchar(10)  NULL,
    StartDate       datetime     NULL,
    EndDate         datetime     NULL,
    PostedDate      datetime     NULL,
    Status          char(1)      NULL
);
CREATE INDEX ixDoctorsReferralHeader_Period ON Billing..tbDoctorsReferralHeader (Status, StartDate, EndDate);

-- The referral-discount lines a document fixes. A line belongs to one standing document at a
-- time; a revocation deletes the document's rows, which frees its lines for the next posting.
CREATE TABLE Billing..TbDoctorsReferral (
    DocNum          varchar(10)  NOT NULL,
    LineID          int          NOT NULL UNIQUE,
    IDNum           varchar(10)  NULL,
    HospNum         varchar(8)   NULL,
    DoctorID        varchar(20)  NULL,
    TransDate       datetime     NULL,
    Amount          money        NULL
);
CREATE INDEX ixDoctorsReferral_DocNum ON Billing..TbDoctorsReferral (DocNum, DoctorID);

-- Posting a header fixes the period's referral-discount lines (whole days) that no other
-- document holds, so the detailed report of a document always reads the same rows. (A
-- trigger's body is SQLite's own: dates are ISO texts there.)
CREATE TRIGGER Billing..trDoctorsReferralHeaderInsert AFTER INSERT ON Billing..tbDoctorsReferralHeader
WHEN NEW.Status = 'P'
BEGIN
    INSERT INTO Billing..TbDoctorsReferral (DocNum, LineID, IDNum, HospNum, DoctorID, TransDate, Amount)
    SELECT NEW.DocNum, T.LineID, T.IDNum, T.HospNum, T.ItemID, T.TransDate, T.Amount
    FROM Billing..tbVelkTransactions T
    WHERE T.RevenueID = 'RD' AND T.DrCr = 'C'
      AND T.TransDate >= NEW.StartDate AND T.TransDate < datetime(NEW.EndDate, '+1 day')
      AND NOT EXISTS (SELECT 1 FROM Billing..TbDoctorsReferral D WHERE D.LineID = T.LineID);
END;

-- The referral-discount lines with their doctor and patient, for the summary and the
-- documents' reports.
CREATE VIEW Billing..vwVelkReferralDiscountLines AS
SELECT T.LineID, T.IDNum, T.HospNum, T.ItemID AS DoctorID,
       CASE WHEN D.DoctorID IS NULL THEN isnull(T.ItemID, '')
            ELSE 'DR. ' + isnull(D.LastName, '') + ', ' + isnull(D.FirstName, '') + ' ' + isnull(D.MiddleName, '') END
           AS DoctorName,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,
       T.RefNum, T.TransDate, T.Amount
FROM Billing..tbVelkTransactions T
LEFT JOIN Build_File..tbCoDoctor D ON D.DoctorID = T.ItemID
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = T.HospNum
WHERE T.RevenueID = 'RD' AND T.DrCr = 'C';
