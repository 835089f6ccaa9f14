// The server's type rules as the grammar asks them: the type of a number written in a
// statement, the precision and scale of arithmetic, and the one type of a CASE or a UNION
// column. Each expected type is the one the server's documentation gives for the operands.
#include "platform/server/engine/dialect_types.h"
#include <gtest/gtest.h>

namespace server::dialect {
namespace {

// A type as the server would name it, so that a case reads as the documentation does.
std::string show(const SqlType& t)
{
    switch (t.cls) {
    case TypeClass::None: return "none";
    case TypeClass::Money: return "money";
    case TypeClass::Bit: return "bit";
    case TypeClass::Date: return "datetime";
    case TypeClass::Int: return t.bytes == 1 ? "tinyint" : t.bytes == 2 ? "smallint" : t.bytes == 8 ? "bigint" : "int";
    case TypeClass::Text:
        return std::string(t.national ? "n" : "") + (t.fixed ? "char" : "varchar") + (t.length > 0 ? "(" + std::to_string(t.length) + ")" : "");
    case TypeClass::Float:
        if (t.scale == -1)
            return "float";
        if (t.scale == -2)
            return "decimal(?)";
        return "decimal(" + std::to_string(t.precision) + "," + std::to_string(t.scale) + ")";
    }
    return "?";
}

SqlType typed(const char* declared) { return declaredType(QString::fromLatin1(declared)); }

TEST(DialectTypes, NumbersWrittenInAStatement)
{
    const struct {
        const char* written;
        const char* type;
    } cases[] = {
        {"1", "int"},
        {"007", "int"},                           // leading zeros are no digits
        {"2147483647", "int"},                    // the last int
        {"2147483648", "decimal(10,0)"},          // one past it: a decimal of its digits
        {"0.50", "decimal(2,2)"},                 // the trailing zero counts in the scale
        {"12.50", "decimal(4,2)"},
        {"000012.5", "decimal(3,1)"},
        {"1.", "decimal(1,0)"},
        {"1e3", "float"},
        {"2.5E-2", "float"},
        {"123456789012345678901234567890123456789012", "decimal(38,0)"}, // past 38 digits: 38
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(literalType(QString::fromLatin1(c.written))), c.type) << c.written;
}

TEST(DialectTypes, DeclaredTypes)
{
    const struct {
        const char* declared;
        const char* type;
    } cases[] = {
        {"decimal", "decimal(18,0)"},    {"numeric(9, 2)", "decimal(9,2)"}, {"decimal(5)", "decimal(5,0)"},
        {"decimal(60,70)", "decimal(38,38)"}, // clamped to what the server can hold
        {"money", "money"},              {"smallmoney", "money"},           {"tinyint", "tinyint"},
        {"smallint", "smallint"},        {"bigint", "bigint"},              {"float", "float"},
        {"char(10)", "char(10)"},        {"nvarchar(40)", "nvarchar(40)"},  {"varchar", "varchar"},
        {"datetime", "datetime"},        {"bit", "bit"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(typed(c.declared)), c.type) << c.declared;
}

TEST(DialectTypes, ArithmeticTakesTheDocumentedPrecisionAndScale)
{
    const struct {
        const char* a;
        char op;
        const char* b;
        const char* type;
    } cases[] = {
        // e1 + e2: scale max(s1, s2), precision max(s1, s2) + max(p1-s1, p2-s2) + 1
        {"decimal(5,2)", '+', "decimal(7,4)", "decimal(8,4)"},
        {"decimal(9,2)", '-', "int", "decimal(13,2)"},
        {"decimal(38,2)", '+', "decimal(38,10)", "decimal(38,2)"}, // past 38: the whole part keeps its 36 places
        // e1 * e2: p1 + p2 + 1, scale s1 + s2
        {"decimal(9,2)", '*', "decimal(9,2)", "decimal(19,4)"},
        {"money", '*', "decimal(5,2)", "decimal(25,6)"},
        {"decimal(38,10)", '*', "decimal(38,10)", "decimal(38,6)"}, // past 38 with a wide whole part: scale 6
        {"decimal(20,10)", '*', "decimal(20,10)", "decimal(38,17)"}, // whole part 21: the scale yields to it
        // e1 / e2: scale max(6, s1 + p2 + 1), precision p1 - s1 + s2 + scale
        {"decimal(10,2)", '/', "decimal(5,2)", "decimal(18,8)"},
        {"int", '/', "decimal(5,2)", "decimal(18,6)"},
        {"money", '/', "int", "money"}, // money is no decimal here: it keeps its own type
        // e1 % e2: min(p1-s1, p2-s2) + max(s1, s2), scale max(s1, s2)
        {"decimal(9,2)", '%', "decimal(5,1)", "decimal(6,2)"},
        // precedence without decimals: float over all, money over the integers, the wider integer
        {"float", '+', "decimal(9,2)", "float"},
        {"money", '+', "int", "money"},
        {"money", '*', "money", "money"},
        {"tinyint", '+', "smallint", "smallint"},
        {"int", '*', "bigint", "bigint"},
        {"bit", '+', "bit", "int"},
        // a text is no number: the grammar decides by the values when the statement runs
        {"varchar(10)", '+', "int", "none"},
        {"datetime", '+', "int", "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(arithmetic(typed(c.a), typed(c.b), QChar::fromLatin1(c.op))), c.type) << c.a << ' ' << c.op << ' ' << c.b;

    // a decimal whose scale the statement does not show stays unknown through arithmetic
    EXPECT_EQ(show(arithmetic(decimalType(38, -2), typed("int"), u'*')), "decimal(?)");
}

TEST(DialectTypes, OneTypeForTheBranchesOfACaseOrAUnion)
{
    const struct {
        const char* a;
        const char* b;
        const char* type;
    } cases[] = {
        {"int", "decimal(5,2)", "decimal(12,2)"}, // the int as decimal(10,0), widened to hold both
        {"decimal(5,4)", "decimal(9,1)", "decimal(12,4)"},
        {"money", "decimal(5,2)", "decimal(19,4)"},
        {"money", "int", "money"},
        {"smallint", "int", "int"},
        {"float", "decimal(9,2)", "float"},
        {"varchar(5)", "int", "int"},          // a number over a text
        {"int", "datetime", "datetime"},       // a date over everything
        {"varchar(5)", "varchar(12)", "varchar(12)"},
        {"varchar(5)", "varchar", "varchar"},  // a length not shown stays not shown
        {"bit", "tinyint", "tinyint"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(show(unified(typed(c.a), typed(c.b))), c.type) << c.a << " / " << c.b;
        EXPECT_EQ(show(unified(typed(c.b), typed(c.a))), c.type) << c.b << " / " << c.a << " (either order)";
    }
    EXPECT_EQ(show(unified(SqlType{}, typed("money"))), "money"); // no type yet: the branch's
}

TEST(DialectTypes, ResultCodesOfTheServersArithmetic)
{
    const struct {
        const char* type;
        int code;
        int scale; // operandScale
    } cases[] = {
        {"money", 4, 4},
        {"decimal(9,2)", 2, 2},
        {"decimal(9,0)", 0, 0},
        {"int", tsql::kIntResult, 0},
        {"tinyint", tsql::kTinyIntResult, 0},
        {"smallint", tsql::kSmallIntResult, 0},
        {"bigint", tsql::kBigIntResult, 0},
        {"float", tsql::kFloatResult, -1},
        {"varchar(3)", tsql::kUnknownResult, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resultCode(typed(c.type)), c.code) << c.type;
        EXPECT_EQ(operandScale(typed(c.type)), c.scale) << c.type;
        const int code = resultCode(typed(c.type));
        EXPECT_EQ(exactCode(code), typed(c.type).decimal() || typed(c.type).cls == TypeClass::Money) << c.type;
        EXPECT_EQ(intCode(code), typed(c.type).cls == TypeClass::Int) << c.type;
    }
}

} // namespace
} // namespace server::dialect
