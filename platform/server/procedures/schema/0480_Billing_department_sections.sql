-- The sections of a department (the laboratory's chemistry, hematology, ...). A section is
-- named with its code letter first ("A - CHEMISTRY"): the posted-transactions listing receives
-- only that letter, and a revenue item carries the letter of its section.
CREATE TABLE Billing..tbVelkSection (
    Department      varchar(5)   NOT NULL,   -- the department's (revenue) code
    Letter          char(1)      NOT NULL,
    SectionName     varchar(60)  NOT NULL,   -- "A - CHEMISTRY"
    PRIMARY KEY (Department, Letter)
);
