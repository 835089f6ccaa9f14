-- The untransmitted-accounts reports sum each admission's lines once and take its patient,
-- company and class afterwards, as the receivable reports do since 0556: the companies'
-- admissions that no live transmittal has sent become a view of their own, one row per
-- admission, and their lines the join of it with the line figures.

-- A company's admission counts as transmitted once a transmittal that is not cancelled stamps
-- it for that company.
CREATE VIEW Billing..vwVelkUntransmittedAccounts AS
SELECT A.IDNum, A.HospNum, A.PatientName, A.AccountNum, A.AccountName, A.Personal, A.ClassCode, A.BusinessClass,
       A.AdmDate, A.DcrDate
FROM Billing..vwVelkReceivableAccounts A
WHERE A.Personal = 0
  AND NOT EXISTS (SELECT 1 FROM Billing..tbVelkInvoiceDetail D
                  JOIN Billing..tbVelkInvoiceMaster H ON H.InvoiceNumber = D.InvoiceNum AND H.PatientType = D.PatientType
                  WHERE D.IDNum = A.IDNum AND D.AccountNum = A.AccountNum AND isnull(H.Status, '') <> 'C');

-- The untransmitted lines as before: each line of those admissions with the admission's name,
-- company and class.
DROP VIEW Billing..vwVelkUntransmittedLines;
CREATE VIEW Billing..vwVelkUntransmittedLines AS
SELECT A.IDNum, A.HospNum, A.PatientName, A.AccountNum, A.AccountName, A.Personal, A.ClassCode, A.BusinessClass,
       A.AdmDate, A.DcrDate, F.LineID, F.TransDate, F.DrCr, F.RevenueID, F.Side, F.HospitalCharge, F.FeeCharge,
       F.Credit, F.PHIC, F.SignedAmount, F.HospitalAmount, F.FeeAmount
FROM Billing..vwVelkUntransmittedAccounts A
JOIN Billing..vwVelkReceivableLineFigures F ON F.IDNum = A.IDNum;
