// LIKE on char(n) as the server answers it. The server holds a char(n) value filled with blanks
// to n and matches it with any number of those blanks taken off, while a char(n) pattern keeps
// its filling blanks; here the values are stored without them, so LIKE puts them back.
#include "engine_fixture.h"

namespace enginetest {
namespace {

class LikeCharTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        srv->execute(QStringLiteral("CREATE TABLE Billing..tbCharProbe (Id int, Code char(5), Pattern char(4), Name varchar(10))"));
        // on the server: 'AB   ', 'A%  '; 'XYZ12', 'X%  '
        srv->execute(QStringLiteral("INSERT INTO Billing..tbCharProbe VALUES (1, 'AB', 'A%', 'ABC')"));
        srv->execute(QStringLiteral("INSERT INTO Billing..tbCharProbe VALUES (2, 'XYZ12', 'X%', 'XYZ  ')"));
        srv->execute(QStringLiteral("INSERT INTO Billing..tbCharProbe VALUES (3, NULL, NULL, NULL)"));
    }

    // The ids of the rows the condition finds, in order.
    std::string ids(const char* condition)
    {
        std::string out;
        for (const auto& row : rows(QStringLiteral("select Id from Billing..tbCharProbe where %1 order by Id").arg(QString::fromLatin1(condition))))
            out += (out.empty() ? "" : " ") + row[0].toString().toStdString();
        return out;
    }
};

TEST_F(LikeCharTest, ACharColumnMatchesAsFilledWithBlanks)
{
    const struct {
        const char* condition;
        const char* ids;
    } cases[] = {
        {"Code like 'AB'", "1"},          // the filling blanks taken off
        {"Code like 'AB%'", "1"},
        {"Code like '%B'", "1"},
        {"Code like 'AB '", "1"},         // a blank of the pattern meets a filling blank
        {"Code like 'ab_'", "1"},         // and so does `_`, without regard to case
        {"Code like 'AB___'", "1"},       // exactly to n
        {"Code like '_____'", "1 2"},
        {"Code like 'AB____'", ""},       // past n
        {"Code like 'AB      '", ""},     // more blanks than the filling
        {"Code like '%B _'", "1"},
        {"Code like '%2'", "2"},
        {"Code like '[A-B]B__'", "1"},    // the server's sets too
        {"Code not like 'AB_'", "2"},     // NULL is neither
        {"not Code like 'AB_'", "2"},
        {"Name like Pattern", "2"},       // a char(n) pattern keeps its filling: 'ABC' is not LIKE 'A%  '
        {"Code like Pattern", "1"},       // 'AB   ' is LIKE 'A%  '
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids(c.condition), c.ids) << c.condition;
}

} // namespace
} // namespace enginetest
