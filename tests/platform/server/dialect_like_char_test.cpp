// LIKE on texts with trailing blanks as the server answers it. The server holds a char(n) value
// filled with blanks to n and matches a text of the code page with any number of its trailing
// blanks taken off, while a pattern keeps its blanks (a char(n) pattern its filling too); where a
// national text takes part, the text's blanks count as well. Here fixed values are stored
// without their filling, so LIKE puts it back.
#include "engine_fixture.h"

namespace enginetest {
namespace {

class LikeCharTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        srv->execute(QStringLiteral(
            "CREATE TABLE Billing..tbCharProbe (Id int, Code char(5), Pattern char(4), Name varchar(10), NCode nchar(5), NName nvarchar(10))"));
        // on the server: 'AB   ', 'A%  '; 'XYZ12', 'X%  '
        srv->execute(QStringLiteral("INSERT INTO Billing..tbCharProbe VALUES (1, 'AB', 'A%', 'ABC', 'AB', 'ABC')"));
        srv->execute(QStringLiteral("INSERT INTO Billing..tbCharProbe VALUES (2, 'XYZ12', 'X%', 'XYZ  ', 'XYZ12', 'XYZ  ')"));
        srv->execute(QStringLiteral("INSERT INTO Billing..tbCharProbe VALUES (3, NULL, NULL, NULL, NULL, NULL)"));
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

TEST_F(LikeCharTest, TrailingBlanksCountAsTheServerCountsThem)
{
    const struct {
        const char* condition;
        const char* ids;
    } cases[] = {
        // varchar 'XYZ  ': may keep any number of its blanks, so long as the pattern meets them
        {"Name like 'XYZ'", "2"},
        {"Name like 'xyz '", "2"},
        {"Name like 'XYZ  '", "2"},
        {"Name like 'XYZ   '", ""},
        {"Name like 'XYZ_'", "2"},
        {"Name like 'X%Z'", "2"},
        {"Name like '[X]YZ'", "2"},
        {"Name like 'XYZ' escape '!'", "2"},
        {"Name not like 'XYZ'", "1"},
        // a national text takes part: the blanks of the text matched count
        {"NName like 'XYZ'", ""},
        {"NName like 'XYZ  '", "2"},
        {"NName like 'XYZ%'", "2"},
        {"Name like N'XYZ'", ""},
        {"Name like N'XYZ%'", "2"},
        {"NName not like 'XYZ'", "1 2"},
        // nchar(5) 'AB   ': filled back, and its blanks count
        {"NCode like 'AB'", ""},
        {"NCode like 'ab%'", "1"},
        {"NCode like 'AB___'", "1"},
        {"NCode like 'AB   '", "1"},
        {"NCode like '[A-B]B%'", "1"},
        {"NCode like 'XYZ12'", "2"},
        {"NCode like NCode", "1 2"}, // as the pattern it is filled too
        {"not NCode like 'AB'", "1 2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids(c.condition), c.ids) << c.condition;
}

} // namespace
} // namespace enginetest
