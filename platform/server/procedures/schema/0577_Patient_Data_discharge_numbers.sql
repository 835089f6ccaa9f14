-- The admissions and visits discharged in a range, by number, straight from an index: the
-- interest list and the other readers of a range's discharges need no more than the day and the
-- number, and looking each one up in the table row read most of a year's rows one by one.
CREATE INDEX ixPatient_DischargeNumbers ON Patient_Data..tbPatient (DcrDate, IDNum);
CREATE INDEX ixOutPatient_DischargeNumbers ON Patient_Data..tbOutPatient (DcrDate, IDNum);
