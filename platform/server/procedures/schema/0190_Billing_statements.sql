-- What the statements of account read and keep: the ten footer lines of an admission or visit
-- with who last wrote each, and the statement lines every statement prints.

-- One row per written footer line; a line never written has no row and prints empty. The
-- writer and the time belong to the line, so each line shows who last changed it.
CREATE TABLE Billing..tbVelkSOAFooter (
    IDNum           varchar(10)  NOT NULL,
    LineNum         smallint     NOT NULL,  -- 1 to 10
    FooterText      varchar(255) NULL,
    UserID          varchar(10)  NULL,      -- the writer's employee code
    UpdatedAt       datetime     NULL,      -- the server's time of the last write
    PRIMARY KEY (IDNum, LineNum)
);

-- The statement lines: every charge line of an admission or visit with what a statement prints
-- beside it. The amount is the signed amount of the report lines (so every total of a statement
-- is the ledger's figure), the bill part tells the hospital bill from the doctors' fees.
-- InConfinement marks the lines of the confinement or consultation period: posted up to the
-- end of the billing day, or every line while the encounter has no billing day.
-- PersonalPayment marks what the patient paid himself: payments and deposits of the hospital
-- bill, and doctors'-fee payments posted on the patient's own account (his hospital number, or
-- no account); the statements without the patient's payments leave these lines out.
CREATE VIEW Billing..vwVelkStatementLines AS
SELECT L.LineID, L.IDNum, L.HospNum, L.PatientType, L.RefNum, L.TransDate,
       L.RevenueID, isnull(L.RevenueName, L.RevenueID) AS Department,
       L.ItemID, L.Description, L.Quantity, L.Amount, L.SignedAmount, L.DrCr, L.BillPart,
       CASE WHEN L.DrCr = 'P' THEN 2 ELSE 1 END AS BillPartOrder,
       L.UserID AS EncoderID,
       CASE WHEN U.EmployeeID IS NULL THEN isnull(L.UserID, '')
            ELSE isnull(U.FirstName, '') + ' ' + isnull(U.LastName, '') END AS EncoderName,
       L.AccountNum, L.PHICBenefit,
       CASE WHEN isnull(P.BillingDate, O.BillingDate) IS NULL THEN 1
            WHEN datediff(day, isnull(P.BillingDate, O.BillingDate), L.TransDate) <= 0 THEN 1 ELSE 0 END AS InConfinement,
       CASE WHEN L.RevenueID IN ('PY', 'DP') THEN 1
            WHEN L.RevenueID = 'FP' AND (isnull(L.AccountNum, '') = '' OR L.AccountNum = L.HospNum) THEN 1
            ELSE 0 END AS PersonalPayment
FROM Billing..vwVelkReportLines L
LEFT JOIN Patient_Data..tbPatient P ON P.IDNum = L.IDNum
LEFT JOIN Patient_Data..tbOutPatient O ON O.IDNum = L.IDNum
LEFT JOIN Password..tbPasswordMain U ON U.EmployeeID = L.UserID;
