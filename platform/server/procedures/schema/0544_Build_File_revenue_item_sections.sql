-- The section of a department's item, by its letter in Billing..tbVelkSection; empty for the
-- items of a department without sections.
ALTER TABLE Build_File..tbCoRevenueItem ADD SectionLetter char(1) NULL;
