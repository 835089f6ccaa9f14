-- Counters of the new hospital, out-patient visit and admission numbers that the patient
-- database's own procedures give out. A number once given is never given again, also when the
-- registration that drew it was rolled back; the procedures also skip numbers already in use.
CREATE TABLE Patient_Data..tbLastNumbers (
    HospNum         int NULL,   -- hospital numbers, 8 digits
    OPDNum          int NULL,   -- out-patient visits, "P" and 6 digits
    AdmissionNum    int NULL    -- admissions registered by this office
);
INSERT INTO Patient_Data..tbLastNumbers (HospNum, OPDNum, AdmissionNum) VALUES (0, 0, 0);
