-- The patients of a barangay, for the collector's schedule of one zone: the zone's barangays
-- (ixVelkBarangay_Zone) lead to their patients here and on to their admissions, so that a
-- zone with few patients, or none, reads only theirs and not every admission of the hospital.
CREATE INDEX ixMaster_Barangay ON Patient_Data..tbMaster (Barangay);
