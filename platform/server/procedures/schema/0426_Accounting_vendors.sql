-- The accounting system's vendor master: the firms and doctors the hospital pays, each under an
-- eight-character code. Class 'C' marks the disbursing officers. The doctor file links a doctor
-- to his vendor through Accounting..sp_Search_Vend.
CREATE TABLE Accounting..VEND (
    VendorID        varchar(8)   NOT NULL PRIMARY KEY,
    Company         varchar(50)  NULL,
    Addr1           varchar(70)  NULL,
    Addr2           varchar(70)  NULL,
    Phone           varchar(25)  NULL,
    VAT             varchar(30)  NULL,
    City            varchar(40)  NULL,
    PROV            varchar(40)  NULL,
    ZIP             varchar(10)  NULL,
    TIN             varchar(30)  NULL,
    Contact         varchar(50)  NULL,
    Acct            varchar(12)  NULL,
    Fax             varchar(25)  NULL,
    Class           char(1)      NULL,
    WTax            varchar(10)  NULL,
    LastName        varchar(50)  NULL,
    FirstName       varchar(50)  NULL,
    MiddleName      varchar(50)  NULL,
    Active          bit          NOT NULL DEFAULT 1,
    APType          smallint     NOT NULL DEFAULT 0,
    APTerm          smallint     NOT NULL DEFAULT 0,
    WTXRate         float        NOT NULL DEFAULT 0,
    VATRate         float        NOT NULL DEFAULT 0,
    INRate          float        NOT NULL DEFAULT 0
);
CREATE INDEX ixVend_Company ON Accounting..VEND (Company);

-- The workstations' vendor statements name the table without its database, which reaches
-- Billing: the same rows there, and their writes reach the master.
CREATE VIEW Billing..VEND AS SELECT * FROM Accounting..VEND;

CREATE TRIGGER Billing..trVendInsert INSTEAD OF INSERT ON Billing..VEND
BEGIN
    INSERT INTO Accounting..VEND (VendorID, Company, Addr1, Addr2, Phone, VAT, City, PROV, ZIP, TIN, Contact, Acct, Fax,
                                  Class, WTax, LastName, FirstName, MiddleName)
    VALUES (NEW.VendorID, NEW.Company, NEW.Addr1, NEW.Addr2, NEW.Phone, NEW.VAT, NEW.City, NEW.PROV, NEW.ZIP, NEW.TIN,
            NEW.Contact, NEW.Acct, NEW.Fax, NEW.Class, NEW.WTax, NEW.LastName, NEW.FirstName, NEW.MiddleName);
END;

CREATE TRIGGER Billing..trVendUpdate INSTEAD OF UPDATE ON Billing..VEND
BEGIN
    UPDATE Accounting..VEND SET Company = NEW.Company, Addr1 = NEW.Addr1, Addr2 = NEW.Addr2, Phone = NEW.Phone,
           VAT = NEW.VAT, City = NEW.City, PROV = NEW.PROV, ZIP = NEW.ZIP, TIN = NEW.TIN, Contact = NEW.Contact,
           Acct = NEW.Acct, Fax = NEW.Fax, Class = NEW.Class, WTax = NEW.WTax, LastName = NEW.LastName,
           FirstName = NEW.FirstName, MiddleName = NEW.MiddleName
     WHERE VendorID = OLD.VendorID;
END;
