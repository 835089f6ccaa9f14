-- The credit and collection head, whose name and title the certifications, statements of
-- account, transmittals and some reports print as their signatory. One row.
CREATE TABLE Billing..tbVelkInfo (
    CollectionHead  varchar(60) NULL,
    Title           varchar(60) NULL,
    HeadName        varchar(60) NULL    -- the name one site prints instead of the head's
);
INSERT INTO Billing..tbVelkInfo (CollectionHead, Title, HeadName) VALUES ('', '', '');
