-- The company balances posted by age for the quality-objective log: one row per report date
-- and company, replaced when the same date is posted again. TransDate is when it was posted, on
-- the server's clock; UserID the employee who posted it.
CREATE TABLE Billing..tbVelkPostedSummaryLog (
    ReportDate      datetime     NOT NULL,
    AccountNum      varchar(10)  NOT NULL,
    SendDate        datetime     NULL,
    TotalAmount     money        NOT NULL DEFAULT 0,
    AgeCurrent      money        NOT NULL DEFAULT 0,
    Age30Day        money        NOT NULL DEFAULT 0,   -- 31 to 60 days
    Age60Day        money        NOT NULL DEFAULT 0,   -- 61 to 90 days
    Age90Day        money        NOT NULL DEFAULT 0,   -- 91 to 120 days
    Age120Day       money        NOT NULL DEFAULT 0,   -- over 120 days
    UserID          varchar(10)  NULL,
    TransDate       datetime     NOT NULL,
    PRIMARY KEY (ReportDate, AccountNum)
);
