-- The receivable reports that sum every admission (the receivables rolled forward, the
-- summaries by company and class, the personal accounts, the Medicare balances) read
-- Billing..vwVelkReceivableLines, where each of hundreds of thousands of lines takes its
-- patient's name, company and business class before it is summed and sorted by them. Its two
-- halves are views of their own now, so that a report can sum the lines per admission first and
-- take the name, company and class once per admission: what an admission is (the account it
-- is charged to, its company and class) and what each line adds to it.

-- Each admission or visit with its patient's name, its account's company (the personal
-- accounts as 'PERSONAL') and business class.
CREATE VIEW Billing..vwVelkReceivableAccounts AS
SELECT V.IDNum, V.HospNum,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,
       V.AccountNum,
       CASE WHEN C.AccountNum IS NULL THEN 'PERSONAL' ELSE C.Company END AS AccountName,
       CASE WHEN C.AccountNum IS NULL THEN 1 ELSE 0 END AS Personal,
       CASE WHEN C.AccountNum IS NULL THEN '' ELSE isnull(C.Class, '') END AS ClassCode,
       CASE WHEN C.AccountNum IS NULL THEN 'PERSONAL'
            ELSE isnull(B.BusinessClass, CASE WHEN isnull(C.Class, '') = '' THEN 'NO BUSINESS CLASS' ELSE C.Class END) END
           AS BusinessClass,
       V.AdmDate, V.DcrDate
FROM Billing..tbVelkMaster V
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = V.HospNum
LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = V.AccountNum
LEFT JOIN Build_File..tbCoBusinessClass B ON B.Code = C.Class;

-- Each charge, credit and doctor's fee line: what it charged on each side, what took it away
-- (PHIC benefit apart) and its signed amount, whole and per side.
CREATE VIEW Billing..vwVelkReceivableLineFigures AS
SELECT T.IDNum, T.LineID, T.TransDate, T.DrCr, T.RevenueID,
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
FROM Billing..tbVelkTransactions T
LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = T.RevenueID
WHERE T.DrCr IN ('D', 'C', 'P');

-- The receivable lines as before, each line with its admission's name, company and class.
DROP VIEW Billing..vwVelkReceivableLines;
CREATE VIEW Billing..vwVelkReceivableLines AS
SELECT A.IDNum, A.HospNum, A.PatientName, A.AccountNum, A.AccountName, A.Personal, A.ClassCode, A.BusinessClass,
       A.AdmDate, A.DcrDate, F.LineID, F.TransDate, F.DrCr, F.RevenueID, F.Side, F.HospitalCharge, F.FeeCharge,
       F.Credit, F.PHIC, F.SignedAmount, F.HospitalAmount, F.FeeAmount
FROM Billing..vwVelkReceivableAccounts A
JOIN Billing..vwVelkReceivableLineFigures F ON F.IDNum = A.IDNum;

-- Each account's charges, credits and balances, as before, summed from the line figures: the
-- lines of one admission need neither its name nor its company again for every line.
DROP VIEW Billing..vwVelkAccountBalances;
CREATE VIEW Billing..vwVelkAccountBalances AS
SELECT V.IDNum, V.HospNum,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,
       V.AccountNum,
       CASE WHEN C.AccountNum IS NULL THEN 'PERSONAL' ELSE C.Company END AS AccountName,
       CASE WHEN C.AccountNum IS NULL THEN '' ELSE isnull(C.Class, '') END AS ClassCode,
       CASE WHEN C.AccountNum IS NULL THEN 'PERSONAL'
            ELSE isnull(B.BusinessClass, CASE WHEN isnull(C.Class, '') = '' THEN 'NO BUSINESS CLASS' ELSE C.Class END) END
           AS BusinessClass,
       CASE WHEN P.IDNum IS NULL THEN 'O' ELSE 'I' END AS PatientType,
       V.AdmDate, V.DcrDate,
       isnull((SELECT sum(L.HospitalCharge) FROM Billing..vwVelkReceivableLineFigures L WHERE L.IDNum = V.IDNum), 0) AS HospitalCharges,
       isnull((SELECT sum(L.FeeCharge) FROM Billing..vwVelkReceivableLineFigures L WHERE L.IDNum = V.IDNum), 0) AS FeeCharges,
       isnull((SELECT sum(L.Credit) FROM Billing..vwVelkReceivableLineFigures L WHERE L.IDNum = V.IDNum), 0) AS Payments,
       isnull((SELECT sum(L.PHIC) FROM Billing..vwVelkReceivableLineFigures L WHERE L.IDNum = V.IDNum), 0) AS PHIC,
       isnull((SELECT sum(L.HospitalAmount) FROM Billing..vwVelkReceivableLineFigures L WHERE L.IDNum = V.IDNum), 0) AS HospitalBalance,
       isnull((SELECT sum(L.FeeAmount) FROM Billing..vwVelkReceivableLineFigures L WHERE L.IDNum = V.IDNum), 0) AS FeeBalance,
       isnull((SELECT sum(L.SignedAmount) FROM Billing..vwVelkReceivableLineFigures L WHERE L.IDNum = V.IDNum), 0) AS Balance
FROM Billing..tbVelkMaster V
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = V.HospNum
LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = V.AccountNum
LEFT JOIN Build_File..tbCoBusinessClass B ON B.Code = C.Class
LEFT JOIN Patient_Data..tbPatient P ON P.IDNum = V.IDNum;
