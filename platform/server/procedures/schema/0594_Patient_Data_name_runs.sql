-- The runs of patients' names that a report reads a part at a time, in the order the server sorts
-- names (case aside): the names from one letter up to the next, those before 'A' (a patient without
-- a surname prints as ", " and sorts there) and those from 'Z' on (Hi past any name: the last
-- character there is). A run's patients are found by the surname's index, Lo <= LastName < Hi; kept
-- in a table so that the bounds compare as the names do, case aside.
CREATE TABLE Patient_Data..tbNameRuns (
    Lo              varchar(10)  NOT NULL PRIMARY KEY,
    Hi              varchar(10)  NOT NULL
);
INSERT INTO Patient_Data..tbNameRuns (Lo, Hi)
SELECT '', 'A'
UNION ALL SELECT 'A', 'B'
UNION ALL SELECT 'B', 'C'
UNION ALL SELECT 'C', 'D'
UNION ALL SELECT 'D', 'E'
UNION ALL SELECT 'E', 'F'
UNION ALL SELECT 'F', 'G'
UNION ALL SELECT 'G', 'H'
UNION ALL SELECT 'H', 'I'
UNION ALL SELECT 'I', 'J'
UNION ALL SELECT 'J', 'K'
UNION ALL SELECT 'K', 'L'
UNION ALL SELECT 'L', 'M'
UNION ALL SELECT 'M', 'N'
UNION ALL SELECT 'N', 'O'
UNION ALL SELECT 'O', 'P'
UNION ALL SELECT 'P', 'Q'
UNION ALL SELECT 'Q', 'R'
UNION ALL SELECT 'R', 'S'
UNION ALL SELECT 'S', 'T'
UNION ALL SELECT 'T', 'U'
UNION ALL SELECT 'U', 'V'
UNION ALL SELECT 'V', 'W'
UNION ALL SELECT 'W', 'X'
UNION ALL SELECT 'X', 'Y'
UNION ALL SELECT 'Y', 'Z'
UNION ALL SELECT 'Z', char(1114111);
