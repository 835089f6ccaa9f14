-- The hospital keeps a patient's further particulars in a second master file; here they stand in
-- tbMaster itself, and the data layer's existence test of a hospital number reads them under the
-- second file's name.
CREATE VIEW Patient_Data..tbMaster2 AS
SELECT M.HospNum
FROM Patient_Data..tbMaster M;
