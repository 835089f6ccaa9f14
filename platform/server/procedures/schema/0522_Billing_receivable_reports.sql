-- What the period reports of the receivable accounts read: every line of a receivable account
-- with the account's patient, company and business class, split the way those reports add it
-- up. Hospital charges and doctors' fees are the lines whose code adds; credits (payments,
-- discounts, adjustments) and the PHIC benefit are the lines whose code takes away, as posted;
-- SignedAmount is the line's share of the balance, so a report's balance is always the sum of
-- the lines, never a stored figure. A line counts with the Sign of its code (a code without one
-- by its side: 'C' takes away), the one rule every balance follows. The reports select their
-- period by the account's admission or discharge and, for the cut-off layouts, by TransDate.
-- It groups nothing: a filter on the account, its patient or its company reaches the tables.
CREATE VIEW Billing..vwVelkReceivableLines AS
SELECT V.IDNum, V.HospNum,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,
       V.AccountNum,
       CASE WHEN C.AccountNum IS NULL THEN 'PERSONAL' ELSE C.Company END AS AccountName,
       CASE WHEN C.AccountNum IS NULL THEN 1 ELSE 0 END AS Personal,
       CASE WHEN C.AccountNum IS NULL THEN '' ELSE isnull(C.Class, '') END AS ClassCode,
       CASE WHEN C.AccountNum IS NULL THEN 'PERSONAL'
            ELSE isnull(B.BusinessClass, CASE WHEN isnull(C.Class, '') = '' THEN 'NO BUSINESS CLASS' ELSE C.Class END) END
           AS BusinessClass,
       V.AdmDate, V.DcrDate, T.LineID, T.TransDate, T.DrCr, T.RevenueID,
       CASE WHEN T.DrCr = 'P' THEN 'F' ELSE 'H' END AS Side,
       CASE WHEN T.DrCr <> 'P' AND (R.Sign > 0 OR (isnull(R.Sign, 0) = 0 AND T.DrCr <> 'C')) THEN T.Amount ELSE 0 END
           AS HospitalCharge,
       CASE WHEN T.DrCr = 'P' AND (R.Sign > 0 OR isnull(R.Sign, 0) = 0) THEN T.Amount ELSE 0 END AS FeeCharge,
       CASE WHEN (R.Sign < 0 OR (isnull(R.Sign, 0) = 0 AND T.DrCr = 'C')) AND isnull(R.PHICBenefit, '') = ''
            THEN T.Amount ELSE 0 END AS Credit,
       CASE WHEN R.Sign < 0 AND isnull(R.PHICBenefit, '') <> '' THEN T.Amount ELSE 0 END AS PHIC,
       T.Amount * CASE WHEN R.Sign < 0 THEN -1 WHEN R.Sign > 0 THEN 1 WHEN T.DrCr = 'C' THEN -1 ELSE 1 END AS SignedAmount,
       CASE WHEN T.DrCr = 'P' THEN 0
            ELSE T.Amount * CASE WHEN R.Sign < 0 THEN -1 WHEN R.Sign > 0 THEN 1 WHEN T.DrCr = 'C' THEN -1 ELSE 1 END END
           AS HospitalAmount,
       CASE WHEN T.DrCr = 'P'
            THEN T.Amount * CASE WHEN R.Sign < 0 THEN -1 ELSE 1 END ELSE 0 END AS FeeAmount
FROM Billing..tbVelkMaster V
JOIN Billing..tbVelkTransactions T ON T.IDNum = V.IDNum
LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = T.RevenueID
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = V.HospNum
LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = V.AccountNum
LEFT JOIN Build_File..tbCoBusinessClass B ON B.Code = C.Class
WHERE T.DrCr IN ('D', 'C', 'P');
