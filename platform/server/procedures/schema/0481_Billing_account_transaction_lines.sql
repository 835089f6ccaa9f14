-- Every line of a receivable account with its revenue code's name and its reference, as a
-- debit or a credit and as its share of the balance (SignedAmount). The transaction report by
-- revenue reads it by period and by self-pay, company or business class; the subsidiary ledger
-- reads one company's accounts with their balances at the period's end. It groups nothing, so
-- that a filter on the account or the admission reaches the tables.
CREATE VIEW Billing..vwVelkAccountTransactionLines AS
SELECT L.IDNum, L.HospNum, L.PatientName, L.AccountNum, L.AccountName, L.Personal, L.ClassCode, L.BusinessClass,
       L.AdmDate, L.DcrDate, L.LineID, L.TransDate, L.DrCr, L.RevenueID, isnull(R.ItemName, L.RevenueID) AS Revenue,
       isnull(T.RefNum, '') AS Reference, L.HospitalCharge + L.FeeCharge AS Debit, L.Credit + L.PHIC AS Credit,
       L.SignedAmount
FROM Billing..vwVelkReceivableLines L
JOIN Billing..tbVelkTransactions T ON T.LineID = L.LineID
LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = L.RevenueID;

-- The lines of employees' accounts with the employee, the class and the date the line counts
-- from: the payroll's deduction date where it took one, else the posting date. The employees'
-- receivables sum an admission's lines up to the report date into its balance.
CREATE VIEW Billing..vwVelkEmployeeReceivableLines AS
SELECT A.AccountNum, A.Employee, A.Class AS ClassCode, isnull(B.BusinessClass, A.Class) AS ClassName,
       isnull(A.EmployeeID, '') AS EmployeeID, isnull(A.Department, '') AS Department,
       L.IDNum, L.HospNum, L.PatientName, L.AdmDate, L.DcrDate, L.LineID,
       isnull(T.DeductionDate, T.TransDate) AS LineDate,
       L.HospitalCharge + L.FeeCharge AS Charges, L.Credit + L.PHIC AS Credits, L.SignedAmount
FROM Billing..vwVelkReceivableLines L
JOIN Billing..vwVelkEmployeeAccounts A ON A.AccountNum = L.AccountNum
JOIN Billing..tbVelkTransactions T ON T.LineID = L.LineID
LEFT JOIN Build_File..tbCoBusinessClass B ON B.Code = A.Class;
