-- The lines of the companies' receivable accounts that no live transmittal has sent: an account
-- counts as transmitted once a transmittal that is not cancelled stamps its admission for that
-- company. The untransmitted-accounts reports sum these per account, so what they show owing is
-- always the sum of the lines. A filter on the account or its patient reaches the tables.
CREATE VIEW Billing..vwVelkUntransmittedLines AS
SELECT L.IDNum, L.HospNum, L.PatientName, L.AccountNum, L.AccountName, L.Personal, L.ClassCode, L.BusinessClass,
       L.AdmDate, L.DcrDate, L.LineID, L.TransDate, L.DrCr, L.RevenueID, L.Side, L.HospitalCharge, L.FeeCharge,
       L.Credit, L.PHIC, L.SignedAmount, L.HospitalAmount, L.FeeAmount
FROM Billing..vwVelkReceivableLines L
WHERE L.Personal = 0
  AND NOT EXISTS (SELECT 1 FROM Billing..tbVelkInvoiceDetail D
                  JOIN Billing..tbVelkInvoiceMaster H ON H.InvoiceNumber = D.InvoiceNum AND H.PatientType = D.PatientType
                  WHERE D.IDNum = L.IDNum AND D.AccountNum = L.AccountNum AND isnull(H.Status, '') <> 'C');
