-- A cancelled exam earns no commission. An exam is cancelled by reversing lines (ReversedLineID
-- naming it) that give back its amount. An exam no run has tagged yet and whose reversals give
-- back all of it is left out together with them; one partly given back is offered with its
-- reversals, which earn the negative commission of what they give back. An exam a run already
-- paid stays as that run paid it, and each reversal of it is offered to the next run as a
-- take-back (TakesBack 1), whatever the admission's balance, and printed by that run with the
-- exam's name after "CANCELLED: ".
DROP VIEW Billing..vwVelkImagingExams;
CREATE VIEW Billing..vwVelkImagingExams AS
SELECT T.LineID, T.IDNum, T.HospNum,
       isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,
       T.RevenueID, T.ItemID,
       CASE WHEN T.ReversedLineID IS NULL THEN isnull(I.ItemName, T.ItemID)
            ELSE 'CANCELLED: ' + isnull(I.ItemName, isnull(T.ItemID, '')) END AS Exam,
       T.TransDate, T.Amount,
       isnull(P.AttendingDoctor1, O.Doctor1) AS DoctorID,
       CASE WHEN D.DoctorID IS NULL THEN '(NO ATTENDING DOCTOR)'
            ELSE 'DR. ' + isnull(D.FirstName, '') + ' ' + isnull(D.LastName, '') END AS DoctorName,
       G.CommissionNum,
       isnull(RI.Rate, isnull(RC.Rate, 0)) AS Rate,
       round(T.Amount * isnull(RI.Rate, isnull(RC.Rate, 0)), 2) AS Commission,
       CASE WHEN T.ReversedLineID IS NOT NULL AND X.LineID IS NOT NULL THEN 1 ELSE 0 END AS TakesBack
FROM Billing..tbVelkTransactions T
LEFT JOIN Billing..tbVelkCommissionTag G ON G.LineID = T.LineID
LEFT JOIN Billing..tbVelkCommissionTag X ON X.LineID = T.ReversedLineID
LEFT JOIN Patient_Data..tbPatient P ON P.IDNum = T.IDNum
LEFT JOIN Patient_Data..tbOutPatient O ON O.IDNum = T.IDNum
LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = T.HospNum
LEFT JOIN Build_File..tbCoDoctor D ON D.DoctorID = isnull(P.AttendingDoctor1, O.Doctor1)
LEFT JOIN Build_File..tbCoRevenueItem I ON I.RevenueID = T.RevenueID AND I.ItemID = T.ItemID
LEFT JOIN Build_File..tbCoCommissionRate RI ON RI.RevenueID = T.RevenueID AND RI.ItemID = T.ItemID AND RI.ItemID <> ''
LEFT JOIN Build_File..tbCoCommissionRate RC ON RC.RevenueID = T.RevenueID AND RC.ItemID = ''
WHERE T.RevenueID IN ('XR', 'US', 'CT') AND T.DrCr = 'D'
  AND (G.LineID IS NOT NULL
       OR (T.ReversedLineID IS NULL AND T.Amount > 0
           AND T.Amount + isnull((SELECT sum(R.Amount) FROM Billing..tbVelkTransactions R WHERE R.ReversedLineID = T.LineID), 0) > 0)
       OR (T.ReversedLineID IS NOT NULL
           AND (X.LineID IS NOT NULL
                OR (SELECT E.Amount + isnull((SELECT sum(R.Amount) FROM Billing..tbVelkTransactions R
                                               WHERE R.ReversedLineID = E.LineID), 0)
                      FROM Billing..tbVelkTransactions E WHERE E.LineID = T.ReversedLineID) > 0)));

-- An exam's reversals are found by the exam's line.
CREATE INDEX ixVelkTransactions_Reversed ON Billing..tbVelkTransactions (ReversedLineID);
