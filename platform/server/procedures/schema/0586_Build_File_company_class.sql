-- A business class's companies, straight from an index. The readers of one class's lines (the
-- class agings) start from its few companies and reach their admissions and lines by the account
-- and admission indexes; with no index on the class the server took the companies for as many
-- rows as the lines and chose to read every line of the hospital instead.
CREATE INDEX ixCoCompany_Class ON Build_File..tbCoCompany (Class);
