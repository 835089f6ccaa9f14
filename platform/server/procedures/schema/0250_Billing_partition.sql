-- The doctors' fees an admission's split hands to accounts other than the primary one: per
-- admission, doctor and account, the amount of that doctor's fee the account carries. Lines are
-- never rewritten, so the split of a fee lives here and not in the lines' AccountNum. What a
-- doctor's fee balance keeps beyond these rows stays on the primary account. The split's save
-- empties an admission's rows before it assigns the fees again.
CREATE TABLE Billing..tbVelkProfFeeAccount (
    IDNum           varchar(10)  NOT NULL,
    DoctorID        varchar(20)  NOT NULL,
    AccountNum      varchar(10)  NOT NULL,
    Amount          money        NOT NULL,
    RevenueID       varchar(5)   NULL,   -- the fee line's code, when the caller named it
    UserID          varchar(10)  NULL,
    PostedDate      datetime     NULL,
    PRIMARY KEY (IDNum, DoctorID, AccountNum)
);

-- The hospital's older name of the in-patients' lines.
CREATE VIEW Billing..tbBillDailyBill AS
SELECT T.LineID, T.IDNum, T.HospNum, T.RefNum, T.RevenueID, T.ItemID, T.Quantity, T.Amount, T.UserID, T.RoomID,
       T.DrCr, T.AccountNum, T.TransDate
FROM Billing..tbVelkTransactions T
WHERE T.PatientType = 'I';
