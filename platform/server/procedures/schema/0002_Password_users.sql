-- The users of the suite, for the log-in component. Passwords are kept only as salted hashes in
-- the crypto_pwhash_str format of libsodium ("$argon2id$v=19$m=...,t=...,p=1$salt$hash"): a stolen
-- copy of the database gives away no password, and the parameters travel with each hash.
CREATE TABLE Password..tbPasswordMain (
    EmployeeID      varchar(10)  NOT NULL PRIMARY KEY, -- the employee code, the user stamp of every write
    LastName        varchar(50)  NULL,
    FirstName       varchar(50)  NULL,
    MiddleName      varchar(50)  NULL,
    Position        varchar(60)  NULL,
    UserID          varchar(30)  NULL,                 -- database user the report engine logs on with
    PasswordHash    varchar(128) NULL,                 -- NULL: the user cannot log in
    DepartmentID    varchar(5)   NULL,                 -- home department
    CanEditRights   bit          NOT NULL DEFAULT 0,   -- may open the user-rights editor
    isActive        bit          NOT NULL DEFAULT 1
);
CREATE INDEX ixPasswordMain_LastName ON Password..tbPasswordMain (LastName, FirstName);

-- The programs (departments) a user may log in to: "7" this program, "2" billing, "47" cashier.
CREATE TABLE Password..tbPasswordDepartment (
    EmployeeID      varchar(10)  NOT NULL,
    DepartmentID    varchar(5)   NOT NULL,
    PRIMARY KEY (EmployeeID, DepartmentID)
);
