-- What the period reports of collections read: the payments posted on receivable accounts, each
-- with the account's collection status (0 O.K., 1 D.A. doubtful, 2 B.D. bad debt) as it stands.
-- A payment is the patient's or the company's payment, a payment of doctors' fees, a deposit or
-- a salary deduction; discounts, PHIC and withholding are credits but no payments. Amounts are
-- as posted (a correction is a negated line and counts against its payment). It groups
-- nothing: a filter on the account or the posting date reaches the tables.
CREATE VIEW Billing..vwVelkPaymentLines AS
SELECT L.IDNum, L.HospNum, L.PatientName, L.AccountNum, L.AccountName, L.BusinessClass, L.AdmDate, L.DcrDate,
       L.LineID, L.TransDate, L.RevenueID, R.ItemName AS Description, T.RefNum, L.Credit AS Amount,
       V.AccountStatus,
       CASE V.AccountStatus WHEN 1 THEN 'D.A.' WHEN 2 THEN 'B.D.' ELSE 'O.K.' END AS StatusText
FROM Billing..vwVelkReceivableLines L
JOIN Billing..tbVelkMaster V ON V.IDNum = L.IDNum
JOIN Billing..tbVelkTransactions T ON T.LineID = L.LineID
LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = L.RevenueID
WHERE L.RevenueID IN ('PY', 'CP', 'FP', 'DP', 'SD', 'SF');

-- The stored split of an admission or visit as one row per paying account: the primary account
-- (slot 0) and accounts 1 to 5 that hold one. The primary account's share is computed when read:
-- the admission's balance on each side, summed from its lines, less the other slots' stored
-- shares; the other slots' shares are as stored.
CREATE VIEW Billing..vwVelkMultipleCompanySlots AS
SELECT S.IDNum, 0 AS Slot, 'Primary' AS SlotName, S.PrimaryAccount AS AccountNum,
       isnull((SELECT sum(L.SignedAmount) FROM Billing..vwVelkSignedLines L WHERE L.IDNum = S.IDNum AND L.DrCr <> 'P'), 0)
           - (isnull(S.HospBill1, 0) + isnull(S.HospBill2, 0) + isnull(S.HospBill3, 0) + isnull(S.HospBill4, 0) + isnull(S.HospBill5, 0)) AS HospitalBill,
       isnull((SELECT sum(L.SignedAmount) FROM Billing..vwVelkSignedLines L WHERE L.IDNum = S.IDNum AND L.DrCr = 'P'), 0)
           - (isnull(S.ProfFee1, 0) + isnull(S.ProfFee2, 0) + isnull(S.ProfFee3, 0) + isnull(S.ProfFee4, 0) + isnull(S.ProfFee5, 0)) AS ProfFee,
       isnull((SELECT sum(L.SignedAmount) FROM Billing..vwVelkSignedLines L WHERE L.IDNum = S.IDNum), 0)
           - (isnull(S.HospBill1, 0) + isnull(S.HospBill2, 0) + isnull(S.HospBill3, 0) + isnull(S.HospBill4, 0) + isnull(S.HospBill5, 0)) - (isnull(S.ProfFee1, 0) + isnull(S.ProfFee2, 0) + isnull(S.ProfFee3, 0) + isnull(S.ProfFee4, 0) + isnull(S.ProfFee5, 0)) AS Amount
FROM Billing..tbVelkMultipleCompanyMaster S
UNION ALL
SELECT S.IDNum, 1 AS Slot, 'Account 1' AS SlotName, S.Account1 AS AccountNum,
       isnull(S.HospBill1, 0) AS HospitalBill, isnull(S.ProfFee1, 0) AS ProfFee,
       isnull(S.HospBill1, 0) + isnull(S.ProfFee1, 0) AS Amount
FROM Billing..tbVelkMultipleCompanyMaster S
WHERE isnull(S.Account1, '') <> ''
UNION ALL
SELECT S.IDNum, 2 AS Slot, 'Account 2' AS SlotName, S.Account2 AS AccountNum,
       isnull(S.HospBill2, 0) AS HospitalBill, isnull(S.ProfFee2, 0) AS ProfFee,
       isnull(S.HospBill2, 0) + isnull(S.ProfFee2, 0) AS Amount
FROM Billing..tbVelkMultipleCompanyMaster S
WHERE isnull(S.Account2, '') <> ''
UNION ALL
SELECT S.IDNum, 3 AS Slot, 'Account 3' AS SlotName, S.Account3 AS AccountNum,
       isnull(S.HospBill3, 0) AS HospitalBill, isnull(S.ProfFee3, 0) AS ProfFee,
       isnull(S.HospBill3, 0) + isnull(S.ProfFee3, 0) AS Amount
FROM Billing..tbVelkMultipleCompanyMaster S
WHERE isnull(S.Account3, '') <> ''
UNION ALL
SELECT S.IDNum, 4 AS Slot, 'Account 4' AS SlotName, S.Account4 AS AccountNum,
       isnull(S.HospBill4, 0) AS HospitalBill, isnull(S.ProfFee4, 0) AS ProfFee,
       isnull(S.HospBill4, 0) + isnull(S.ProfFee4, 0) AS Amount
FROM Billing..tbVelkMultipleCompanyMaster S
WHERE isnull(S.Account4, '') <> ''
UNION ALL
SELECT S.IDNum, 5 AS Slot, 'Account 5' AS SlotName, S.Account5 AS AccountNum,
       isnull(S.HospBill5, 0) AS HospitalBill, isnull(S.ProfFee5, 0) AS ProfFee,
       isnull(S.HospBill5, 0) + isnull(S.ProfFee5, 0) AS Amount
FROM Billing..tbVelkMultipleCompanyMaster S
WHERE isnull(S.Account5, '') <> '';

-- The split with the patient, the encounter's dates and each account's name, for the report of
-- the patients with several companies.
CREATE VIEW Billing..vwVelkMultipleCompanyShares AS
SELECT X.IDNum, X.Slot, X.SlotName, X.AccountNum,
       isnull(C.Company, CASE WHEN X.Slot = 0 THEN 'PERSONAL' ELSE X.AccountNum END) AS AccountName,
       X.HospitalBill, X.ProfFee, X.Amount,
       coalesce(P.AdmDate, O.AdmDate) AS AdmDate, coalesce(P.DcrDate, O.DcrDate) AS DcrDate,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName
FROM Billing..vwVelkMultipleCompanySlots X
LEFT JOIN Patient_Data..tbPatient P ON P.IDNum = X.IDNum
LEFT JOIN Patient_Data..tbOutPatient O ON O.IDNum = X.IDNum
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = coalesce(P.HospNum, O.HospNum)
LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = X.AccountNum;
