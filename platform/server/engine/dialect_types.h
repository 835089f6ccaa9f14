#pragma once
// The server's type rules for the expressions of a statement: the type of a number written in
// it, data type precedence, and the precision and scale of arithmetic and of CASE, UNION and
// COALESCE, as the server documents them. The grammar (dialect_grammar.cpp) asks these for the
// type of each expression; nothing here looks at a value.
#include "platform/server/engine/dialect.h"
#include "platform/server/engine/functions.h"
#include <QChar>
#include <QString>
#include <utility>

namespace server::dialect {

// The type the server gives an expression, as far as the statement shows it: enough to
// compare, divide, convert and print a value as the server does. On Float a `scale` of -1
// is float proper, 0 or more a decimal of that scale, -2 a decimal whose scale the
// statement does not show. Decisions never look at a quoted text's value: one translation
// serves every text of the same shape.
struct SqlType {
    TypeClass cls = TypeClass::None;
    int length = -1; // Text: the declared length, -1 when not shown
    int scale = -1;
    int precision = -1; // a decimal's
    int bytes = 4;      // Int: 1 tinyint, 2 smallint, 4 int, 8 bigint
    bool national = false, fixed = false; // Text: nchar/nvarchar; char(n)/nchar(n)
    bool max = false;                     // Text: varchar(max), nvarchar(max), text, ntext: not cut at 8,000 bytes
    bool textish() const { return cls == TypeClass::None || cls == TypeClass::Text; }
    bool numeric() const { return cls == TypeClass::Int || cls == TypeClass::Float || cls == TypeClass::Money || cls == TypeClass::Bit; }
    bool decimal() const { return cls == TypeClass::Float && scale != -1; }
};

// A type as a statement or the schema declares it ("decimal(9,2)", "char(10)", "smallint").
SqlType declaredType(const QString& declared);

SqlType decimalType(int precision, int scale);

// A number written in the statement: an integer that fits an int is an int, a longer one a
// decimal of its digits, one with a point a decimal of its digits and decimals (0.50 is
// decimal(2,2), 12.50 decimal(4,2)), one with an exponent a float. The shape tells these
// apart (shapeOf in dialect_tokens.cpp), so one translation serves every text of a shape.
SqlType literalType(const QString& n);

// The server's data type precedence among numbers: float, decimal, money, the integers
// (bigint, int, smallint, tinyint), bit.
int precedenceRank(const SqlType& t);

// A number's precision and scale where it meets a decimal: money is decimal(19,4), an int
// decimal(10,0).
std::pair<int, int> asDecimal(const SqlType& t);

// A decimal result wider than 38 digits: 38, and the scale cut to leave room for the
// whole part (for `*` and `/` never below 6, unless it was below).
SqlType capped(int precision, int scale, int integral, bool multiplicative);

// The type of `a op b` for two numbers: the operand of higher precedence wins; two
// decimals (or a decimal and a number below it) give the precision and scale the server
// documents for the operator.
SqlType arithmetic(const SqlType& a, const SqlType& b, QChar op);

// The type a CASE, a UNION column or COALESCE gives values of two types: the one of higher
// precedence (a date over everything, a number over text), two decimals widened to hold
// both, two texts the longer.
SqlType unified(const SqlType& a, const SqlType& b);

// The last argument of the server's arithmetic: the result's type (tsql::kIntResult ...).
int resultCode(const SqlType& t);

// The result code of a text of this type: how many characters it keeps (tsql::kTextResult,
// kNationalTextResult, kMaxTextResult).
int textCode(const SqlType& t);

// A text type as long as the server allows, or the server's refusal ("The size (8001) given to
// the type 'varchar' exceeds the maximum allowed for any data type (8000).", 131): 8,000 bytes
// for char, varchar and binary, 4,000 characters for nchar and nvarchar, max apart.
void checkTypeSize(const QString& declared);

inline bool exactCode(int code) { return code >= 0 && code <= tsql::kMaxScale; }
inline bool intCode(int code) { return code > 100 && code < 110; }

// An operand's scale for the server's arithmetic: -1 where it is no exact number.
int operandScale(const SqlType& t);

// The type's name as a view's column declares it (empty where the statement does not show it).
QString typeName(const SqlType& t);

} // namespace server::dialect
