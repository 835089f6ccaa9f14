-- The code files the doctor file looks up: a doctor's specializations (up to three per doctor,
-- tbCoDoctor.SpecializationID to SpecializationID3) and category (tbCoDoctor.CategoryID).
CREATE TABLE Build_File..tbCoSpecialization (
    SpecializationID varchar(10) NOT NULL PRIMARY KEY,
    Specialization   varchar(60) NULL
);

CREATE TABLE Build_File..tbCoDocCategory (
    CategoryID      varchar(10)  NOT NULL PRIMARY KEY,
    Category        varchar(60)  NULL
);
