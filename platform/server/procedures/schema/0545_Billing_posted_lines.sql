-- Every posted line with the user who posted it, its department and its section: the
-- posted-transactions listing reads it by period, user, patient type, department and section.
CREATE VIEW Billing..vwVelkPostedLines AS
SELECT T.LineID, T.TransDate, isnull(T.UserID, '') AS UserID,
       CASE WHEN T.PatientType = 'O' OR O.IDNum IS NOT NULL THEN 'O' ELSE 'I' END AS PatientType,
       T.IDNum, T.HospNum, T.RefNum, T.RevenueID, isnull(R.ItemName, '') AS Department,
       isnull(I.SectionLetter, '') AS SectionLetter, isnull(S.SectionName, '') AS SectionName,
       T.ItemID, isnull(I.ItemName, '') AS ItemName, isnull(T.Quantity, 0) AS Quantity,
       CASE WHEN T.DrCr = 'C' THEN 0 ELSE isnull(T.Amount, 0) END AS Debit,
       CASE WHEN T.DrCr = 'C' THEN isnull(T.Amount, 0) ELSE 0 END AS Credit,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName
FROM Billing..tbVelkTransactions T
LEFT JOIN Patient_Data..tbOutPatient O ON O.IDNum = T.IDNum
LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = T.RevenueID
LEFT JOIN Build_File..tbCoRevenueItem I ON I.RevenueID = T.RevenueID AND I.ItemID = T.ItemID
LEFT JOIN Billing..tbVelkSection S ON S.Department = T.RevenueID AND S.Letter = I.SectionLetter
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = T.HospNum;

-- The refund vouchers with the patient type of their admission, for the summary by refund type.
CREATE VIEW Billing..vwVelkRefundVoucherLines AS
SELECT V.VoucherNum, V.IDNum, V.HospNum, V.TransDate, isnull(V.UserID, '') AS UserID, V.RefundType,
       CASE WHEN O.IDNum IS NULL THEN 'I' ELSE 'O' END AS PatientType,
       V.PatientName, V.AccountName, V.DoctorName, V.GrossAmount, V.WithholdingTax, V.RefundAmount,
       isnull(V.Recipient, '') AS Recipient
FROM Billing..vwVelkRefundVoucher V
LEFT JOIN Patient_Data..tbOutPatient O ON O.IDNum = V.IDNum;

-- Each receivable line of a patient living in a barangay with a collection zone, with the
-- barangay, zone and collector. The collector's schedule sums an admission's lines into its
-- balance and reads it by zone, period and balance.
CREATE VIEW Billing..vwVelkBarangayBalances AS
SELECT Z.Zone, Z.Barangay, isnull(Z.CollectorID, '') AS CollectorID, isnull(K.CollectorName, '') AS CollectorName,
       L.IDNum, L.HospNum, L.PatientName, isnull(M.Housestreet, '') AS Housestreet, L.AccountName, L.DcrDate,
       L.SignedAmount
FROM Billing..vwVelkReceivableLines L
JOIN Patient_Data..tbMaster M ON M.HospNum = L.HospNum
JOIN Billing..tbVelkBarangay Z ON Z.Barangay = M.Barangay
LEFT JOIN Billing..tbCashCollector K ON K.CollectorID = Z.CollectorID;
