-- The promissory note of a receivable admission: what the note window loads and saves beside
-- the number and the maker codes the co-maker file already reads. The names, addresses and
-- telephones of makers 1 and 2, the AR balance, the hospital number and the discharge text
-- are sent by the save and never loaded back; SavedDate is when the note was last stored.
ALTER TABLE Billing..tbVelkPromisory ADD Amount money NULL;
ALTER TABLE Billing..tbVelkPromisory ADD DueDate datetime NULL;
ALTER TABLE Billing..tbVelkPromisory ADD PromisoryDate datetime NULL;
ALTER TABLE Billing..tbVelkPromisory ADD Remarks varchar(4000) NULL;
ALTER TABLE Billing..tbVelkPromisory ADD InterestRate float NULL;
ALTER TABLE Billing..tbVelkPromisory ADD deduction money NULL;
ALTER TABLE Billing..tbVelkPromisory ADD HospBill money NULL;
ALTER TABLE Billing..tbVelkPromisory ADD ProfFee money NULL;
ALTER TABLE Billing..tbVelkPromisory ADD ARBalance money NULL;
ALTER TABLE Billing..tbVelkPromisory ADD loa money NULL;
ALTER TABLE Billing..tbVelkPromisory ADD CreditCard money NULL;
ALTER TABLE Billing..tbVelkPromisory ADD MBF money NULL;
ALTER TABLE Billing..tbVelkPromisory ADD ApprovedBy varchar(40) NULL;
ALTER TABLE Billing..tbVelkPromisory ADD AdmittingStaff varchar(40) NULL;
ALTER TABLE Billing..tbVelkPromisory ADD BillingStaff varchar(40) NULL;
ALTER TABLE Billing..tbVelkPromisory ADD ReceivableStaff varchar(40) NULL;
ALTER TABLE Billing..tbVelkPromisory ADD Collateral varchar(300) NULL;
ALTER TABLE Billing..tbVelkPromisory ADD Terms varchar(300) NULL;
ALTER TABLE Billing..tbVelkPromisory ADD MakerName varchar(100) NULL;
ALTER TABLE Billing..tbVelkPromisory ADD MakerAddress varchar(200) NULL;
ALTER TABLE Billing..tbVelkPromisory ADD MakerTelNo varchar(50) NULL;
ALTER TABLE Billing..tbVelkPromisory ADD CoMakerName varchar(100) NULL;
ALTER TABLE Billing..tbVelkPromisory ADD CoMakerAddress varchar(200) NULL;
ALTER TABLE Billing..tbVelkPromisory ADD CoMakerTelNo varchar(50) NULL;
ALTER TABLE Billing..tbVelkPromisory ADD HospNum varchar(10) NULL;
ALTER TABLE Billing..tbVelkPromisory ADD DcrDate varchar(30) NULL;
ALTER TABLE Billing..tbVelkPromisory ADD Additional1 varchar(100) NULL;
ALTER TABLE Billing..tbVelkPromisory ADD Additional2 varchar(100) NULL;
ALTER TABLE Billing..tbVelkPromisory ADD Additional3 varchar(100) NULL;
ALTER TABLE Billing..tbVelkPromisory ADD Additional4 varchar(100) NULL;
ALTER TABLE Billing..tbVelkPromisory ADD Additional5 varchar(100) NULL;
ALTER TABLE Billing..tbVelkPromisory ADD Additional6 varchar(100) NULL;
ALTER TABLE Billing..tbVelkPromisory ADD AdditionalValue1 varchar(100) NULL;
ALTER TABLE Billing..tbVelkPromisory ADD AdditionalValue2 varchar(100) NULL;
ALTER TABLE Billing..tbVelkPromisory ADD AdditionalValue3 varchar(100) NULL;
ALTER TABLE Billing..tbVelkPromisory ADD AdditionalValue4 varchar(100) NULL;
ALTER TABLE Billing..tbVelkPromisory ADD AdditionalValue5 varchar(100) NULL;
ALTER TABLE Billing..tbVelkPromisory ADD AdditionalValue6 varchar(100) NULL;
ALTER TABLE Billing..tbVelkPromisory ADD TCT bit NULL;
ALTER TABLE Billing..tbVelkPromisory ADD RCM bit NULL;
ALTER TABLE Billing..tbVelkPromisory ADD CHM bit NULL;
ALTER TABLE Billing..tbVelkPromisory ADD PostDated bit NULL;
ALTER TABLE Billing..tbVelkPromisory ADD Others bit NULL;
ALTER TABLE Billing..tbVelkPromisory ADD SavedDate datetime NULL;

-- The doctors' fees of an admission as the printed note and the doctors' note list them: per
-- doctor, the fees, what was paid or deducted, and the balance still owed.
CREATE VIEW Billing..vwVelkPromissoryFees AS
SELECT F.IDNum, F.DoctorID,
       ltrim(isnull(D.LastName, '') + ', ' + isnull(D.FirstName, '') + ' ' + isnull(D.MiddleName, '')) AS DoctorName,
       F.Fees, F.Deductions, F.Balance
FROM Billing..vwVelkDoctorFees F
LEFT JOIN Build_File..tbCoDoctor D ON D.DoctorID = F.DoctorID;
