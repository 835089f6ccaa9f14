// The shared text, number, date, key and grid routines, each through its table of cases.
#include "app/modar.h"
#include "app/modcompany.h"
#include "app/modfunctions_basic.h"
#include "app/modvelk_routines.h"
#include "platform/db/error.h"
#include "platform/ui/scripted.h"
#include "platform/ui/twips.h"
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

QString txt(const char* text) { return QString::fromUtf8(text); }

TEST(TextRoutines, TrimQuoteAndCut)
{
    EXPECT_EQ(ModVELK::TrimLength(txt("  ab c  ")), 4);
    EXPECT_EQ(ModVELK::TrimLength(txt("   ")), 0);
    EXPECT_EQ(ModVELK::ReplaceQuote(txt("O'Hara's")), txt("O`Hara`s"));
    EXPECT_EQ(ModVELK::EscapeQuotes(txt("O'Hara's")), txt("O''Hara''s"));
    EXPECT_EQ(ModCompany::CleanUpper(txt("  dela cruz ")), txt("DELA CRUZ"));
    EXPECT_TRUE(ModCompany::IsBlank(txt(" \t ")));
    EXPECT_FALSE(ModCompany::IsBlank(txt(" x ")));
    EXPECT_EQ(ModCompany::Digits(), txt("1234567890"));
    EXPECT_EQ(ModCompany::Letters(), txt("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    EXPECT_EQ(ModFunctionsBasic::TruncateText(txt("ABCDEF"), 4), txt("ABCD"));
    EXPECT_EQ(ModFunctionsBasic::TruncateText(txt("ABC"), 4), txt("ABC"));
}

TEST(TextRoutines, ProperCaseLeavesTheFirstCharacterAlone)
{
    const std::pair<const char*, const char*> cases[] = {
        {"aBC-DEF GHI,jKL", "abc-Def Ghi,Jkl"},
        {"12 RIZAL STREET, QUEZON-CITY", "12 Rizal Street, Quezon-City"},
        {"", ""},
        {"x", "x"},
        {"A  B", "A  B"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ModAR::ProperCase(txt(in)), txt(out)) << in;
}

TEST(TextRoutines, PadTextCutsThePadInTheCallersVariable)
{
    struct Case {
        const char* text;
        const char* pad;
        int width;
        const char* out;
        const char* padAfter;
    };
    const Case cases[] = {
        {"123", "0X", 8, "00000123", "0"},
        {"12345678", "0", 8, "12345678", "0"},
        {"123456789", "0", 8, "12345678", "0"},
        {"", "*", 3, "***", "*"},
        {"12", "", 5, "12", ""},
    };
    for (const Case& c : cases) {
        QString pad = txt(c.pad);
        EXPECT_EQ(ModAR::PadText(txt(c.text), pad, c.width), txt(c.out)) << c.text;
        EXPECT_EQ(pad, txt(c.padAfter)) << c.text;
    }
}

TEST(NumberRoutines, FormatAmount)
{
    struct Case {
        const char* text;
        int style;
        const char* out;
    };
    const Case cases[] = {
        {"", 1, "0.00"},
        {"", 2, "0.00"},
        {"1234.5", 1, "1234.50"},
        {"1234.5", 2, "1,234.50"},
        {"1234567.891", 2, "1,234,567.89"},
        {"1,234.5", 1, "1234.50"},  // grouped input is numeric too
        {"-20", 2, "-20.00"},
        {"2.675", 2, "2.68"},        // the decimal as typed, not its binary neighbour
        {"0.125", 1, "0.13"},        // printouts round halves away from zero
        {"12AB", 2, "12AB"},         // not a number: unchanged
        {" ", 2, " "},               // a blank is text, not empty
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModVELK::FormatAmount(txt(c.text), c.style), txt(c.out)) << c.text << " style " << c.style;
}

// The two number texts of statement values: plain (db::numberText) and with a leading blank.
TEST(NumberRoutines, NumberTextsPlainAndWithALeadingBlank)
{
    struct Case {
        double value;
        const char* plain;
        const char* blank;
    };
    const Case cases[] = {
        {1500.5, "1500.5", " 1500.5"}, {0.5, "0.5", " .5"},     {-20, "-20", "-20"},   {0, "0", " 0"},
        {-0.25, "-0.25", "-.25"},      {1.12, "1.12", " 1.12"}, {250.5, "250.5", " 250.5"},
        {1234567.89, "1234567.89", " 1234567.89"},  // never grouped
    };
    for (const Case& c : cases) {
        EXPECT_EQ(db::numberText(c.value), txt(c.plain)) << c.value;
        EXPECT_EQ(ModVELK::Str(c.value), txt(c.blank)) << c.value;
    }
    // A box's text is read leniently: an empty box is 0, a text its leading number.
    const std::pair<const char*, const char*> texts[] = {
        {"", " 0"}, {"   ", " 0"}, {"1500.00", " 1500"}, {"-20.00", "-20"}, {"12%", " 12"}, {"ABC", " 0"}, {"0.50", " .5"}};
    for (const auto& [text, out] : texts)
        EXPECT_EQ(ModVELK::Str(txt(text)), txt(out)) << text;
}

TEST(NumberRoutines, ConversionsRoundHalvesToEven)
{
    // ToCurrency: four decimals, halves to even, from the written digits.
    const std::pair<const char*, std::int64_t> currency[] = {
        {"1234.5", 12345000}, {"0.00005", 0},  {"0.00015", 2},    {"0.00025", 2},
        {"-1.23455", -12346}, {"1,000", 10000000}, {"abc", 0},    {"", 0},
    };
    for (const auto& [text, units] : currency)
        EXPECT_EQ(ModAR::ToCurrency(txt(text)).tenThousandths(), units) << text;

    // ToInt: the trimmed text, halves to even; not numeric gives 0.
    const std::pair<db::Value, int> ints[] = {
        {db::Value(txt(" 2.5 ")), 2}, {db::Value(txt("3.5")), 4},  {db::Value(-2.5), -2}, {db::Value(txt("07")), 7},
        {db::Value(txt("x1")), 0},    {db::Value::null(), 0},    {db::Value(), 0},       {db::Value(txt("")), 0},
    };
    for (const auto& [value, out] : ints)
        EXPECT_EQ(ModFunctionsBasic::ToInt(value), out) << value.text().toStdString();
    EXPECT_THROW(ModFunctionsBasic::ToInt(db::Value(txt("40000"))), db::Error);

    EXPECT_DOUBLE_EQ(ModVELK::ToDouble(txt("12.75")), 12.75);
    EXPECT_DOUBLE_EQ(ModVELK::ToDouble(txt("12.75B")), 0.0);

    // VarToText: no leading blank for numbers; Null and blanks give "".
    const std::pair<db::Value, const char*> texts[] = {
        {db::Value(1500.5), "1500.5"}, {db::Value(-20), "-20"},          {db::Value(db::Currency::fromTenThousandths(5000)), "0.5"},
        {db::Value::null(), ""},        {db::Value(), ""},               {db::Value(txt("   ")), ""},
        {db::Value(txt(" A ")), " A "},   {db::Value(true), "True"},
    };
    for (const auto& [value, out] : texts)
        EXPECT_EQ(ModAR::VarToText(value), txt(out)) << out;
}

TEST(NumberRoutines, OutPatientNumbers)
{
    const std::pair<const char*, bool> cases[] = {
        {"12345B", true}, {"1B", true},    {"A123B", false}, {"12345b", false}, {"T00123", true},
        {"T", false},     {"T12X", false}, {"300001", false}, {"", false},      {"   ", false},
    };
    for (const auto& [number, out] : cases)
        EXPECT_EQ(ModFunctionsBasic::IsOutPatientNumber(txt(number)), out) << number;
}

TEST(KeyFilters, UpperCaseKey)
{
    const std::pair<int, int> cases[] = {{'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'\'', 96}, {'1', '1'}, {8, 8}, {13, 13}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ModAR::UpperCaseKey(in), out) << in;
}

TEST(KeyFilters, FilterKeyUpperCasesInTheCallersVariable)
{
    struct Case {
        const char* allowed;
        int key;
        int kept;
        int keyAfter;
    };
    const Case cases[] = {
        {"1234567890", '5', '5', '5'},  {"1234567890", 'a', 0, 'A'},     {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 'q', 'Q', 'Q'},
        {"1234567890", 8, 8, 8},        {"1234567890", 9, 9, 9},         {"1234567890", 13, 13, 13},
        {"1234567890", 27, 27, 27},     {"1234567890", '.', 0, '.'},     {"1234567890.", '.', '.', '.'},
        {"", 'x', 0, 'X'},
    };
    for (const Case& c : cases) {
        int key = c.key;
        EXPECT_EQ(ModCompany::FilterKey(txt(c.allowed), key), c.kept) << c.allowed << " " << c.key;
        EXPECT_EQ(key, c.keyAfter) << c.allowed << " " << c.key;
    }
}

TEST(KeyFilters, SearchKeyAndLetterInitial)
{
    struct Case {
        const char* box;
        int key;
        int out;
    };
    const Case cases[] = {
        {"", ',', 0},          {"", ' ', 0},          {"   ", ',', 0},     {"", 'D', 'D'},
        {"DELA", ',', ','},    {"DELA,", ',', 0},     {"DELA, J", ' ', ' '}, {"DELA", ' ', ' '},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModCompany::FilterSearchKey(txt(c.box), c.key), c.out) << '"' << c.box << "\" " << c.key;

    const std::tuple<const char*, bool, const char*> initials[] = {
        {"santos", true, "s"}, {"Z", true, "Z"}, {"1abc", false, "1"}, {"", false, ""}, {" a", false, " "},
        {"ñ", false, "ñ"},
    };
    for (const auto& [in, out, after] : initials) {
        QString text = txt(in);
        EXPECT_EQ(ModCompany::IsLetterInitial(text), out) << in;
        EXPECT_EQ(text, txt(after)) << in;
    }
}

class DateRoutines : public ::testing::Test {
protected:
    ui::ScriptedDesktop desktop; // the clock: 03/15/2024 09:30
};

TEST_F(DateRoutines, AgingBucketsCountDaysToTheAsOfDate)
{
    const QDate asOf(2024, 3, 15);
    const std::pair<int, int> byDaysBack[] = {{0, 1},  {29, 1}, {30, 2},  {59, 2},  {60, 3},   {89, 3},
                                              {90, 4}, {119, 4}, {120, 5}, {5000, 5}, {40000, 5}, {-1, 0}};
    for (const auto& [days, bucket] : byDaysBack) {
        const QString date = asOf.addDays(-days).toString(QStringLiteral("MM/dd/yyyy"));
        EXPECT_EQ(ModVELK::GetAgingBucket(date, asOf), bucket) << days << " days back";
        EXPECT_EQ(ModVELK::GetAgingBucket(date), bucket) << days << " days back, to today";
    }
    EXPECT_EQ(ModVELK::GetAgingBucket(txt(" 03/15/2024 "), asOf), 1);
    EXPECT_EQ(ModVELK::GetAgingBucket(txt("02/30/2024"), asOf), 0);
    EXPECT_EQ(ModVELK::GetAgingBucket(txt("not a date"), asOf), 0);
    EXPECT_EQ(ModVELK::GetAgingBucket(txt(""), asOf), 0);
}

TEST_F(DateRoutines, AgeCountsBirthdaysNotDaysOver365)
{
    struct Case {
        const char* born;
        const char* asOf;
        int age;
    };
    const Case cases[] = {
        {"03/16/2000", "03/16/2026", 26},
        {"03/16/2000", "03/15/2026", 25}, // 9495 days / 365 would say 26
        {"03/17/2026", "03/16/2026", -1}, // a day after the as-of date rounds down
        {"03/16/2026", "03/16/2026", 0},
        {"02/29/2000", "02/28/2001", 0},
        {"02/29/2000", "03/01/2001", 1},
        {"02/29/2000", "02/29/2004", 4},
        {"  /  /    ", "03/16/2026", 0},
        {"13/01/2000", "03/16/2026", 0},
        {"03/16/2000", "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModAR::ComputeAge(txt(c.born), txt(c.asOf)), c.age) << c.born << " at " << c.asOf;
}

TEST_F(DateRoutines, MonthArithmetic)
{
    const std::tuple<int, int, const char*> days[] = {
        {2, 1900, "28"}, {2, 2000, "29"}, {2, 2024, "29"}, {2, 2023, "28"}, {4, 2024, "30"}, {6, 2024, "30"},
        {9, 2024, "30"}, {11, 2024, "30"}, {1, 2024, "31"}, {12, 2024, "31"}, {13, 2024, ""}, {0, 2024, ""},
    };
    for (const auto& [month, year, out] : days)
        EXPECT_EQ(ModAR::DaysInMonth(month, year), txt(out)) << month << "/" << year;

    const std::pair<int, const char*> prev[] = {{1, "01"}, {2, "01"}, {10, "09"}, {12, "11"}};
    for (const auto& [month, out] : prev)
        EXPECT_EQ(ModFunctionsBasic::PrevMonthText(month), txt(out)) << month;

    EXPECT_EQ(ModFunctionsBasic::YearText(0), txt("2024"));
    EXPECT_EQ(ModFunctionsBasic::YearText(1), txt("2023"));
    EXPECT_EQ(ModFunctionsBasic::YearText(2), txt("2024"));

    const std::pair<const char*, const char*> next[] = {
        {"01/31/2023", "2/28/2023"}, {"01/30/2024", "2/29/2024"}, {"01/30/2023", "2/28/2023"},
        {"01/29/2100", "2/28/2100"}, // no 29 February in 2100
        {"01/15/2024", "2/15/2024"}, {"03/31/2023", "4/30/2023"}, {"05/31/2023", "6/30/2023"},
        {"08/31/2023", "9/30/2023"}, {"10/31/2023", "11/30/2023"}, {"11/30/2023", "12/30/2023"},
        {"12/15/2023", "01/15/2024"}, {"12/31/2023", "01/31/2024"}, {"07/31/2023", "8/31/2023"},
    };
    for (const auto& [date, out] : next)
        EXPECT_EQ(ModFunctionsBasic::AddOneMonth(txt(date)), txt(out)) << date;
}

TEST(GridRoutines, HeaderTitlesAlignmentsAndWidth)
{
    // Columns 1 to 4; column 0 has no title.
    EXPECT_EQ(ModCompany::GridHeaderTitles(5, txt("Company?Code?Business Class?Status?")),
              (QStringList{"Company", "Code", "Business Class", "Status"}));
    // Titles beyond the last column are ignored; a last piece without its "?" is no title.
    EXPECT_EQ(ModCompany::GridHeaderTitles(3, txt("A?B?C?D?")), (QStringList{"A", "B"}));
    EXPECT_EQ(ModCompany::GridHeaderTitles(4, txt("A?B")), (QStringList{"A"}));
    EXPECT_EQ(ModCompany::GridHeaderTitles(4, txt("?B?")), (QStringList{"", "B"}));
    EXPECT_EQ(ModCompany::GridHeaderTitles(1, txt("A?")), (QStringList{}));

    EXPECT_EQ(ModCompany::GridAlignments(txt("<|<|>|>|>|>|<"), 10), (std::vector<int>{1, 1, 7, 7, 7, 7, 1}));
    EXPECT_EQ(ModCompany::GridAlignments(txt("^x>"), 10), (std::vector<int>{4, 7}));
    EXPECT_EQ(ModCompany::GridAlignments(txt("<|>|^|<"), 2), (std::vector<int>{1, 7}));

    const std::vector<int> widths{0, 1000, 2000, 500};
    EXPECT_EQ(ModCompany::GridFitWidth(widths, 3, 20, 10), 3000 + 310);
    EXPECT_EQ(ModCompany::GridFitWidth(widths, 4, 10, 10), 3500 + 50);
}

TEST(GridRoutines, AppliedToATable)
{
    QTableWidget grid(3, 2);
    grid.setHorizontalHeaderLabels({txt("#"), txt("old")});
    ModCompany::SetGridHeader(&grid, 4, txt("Company?Code?"));
    ASSERT_EQ(grid.columnCount(), 4);
    EXPECT_EQ(grid.horizontalHeaderItem(0)->text(), txt("#")); // column 0 is not written
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), txt("Company"));
    EXPECT_EQ(grid.horizontalHeaderItem(2)->text(), txt("Code"));
    ModCompany::SetGridHeader(&grid, 4, txt("Company?Code?Status?"));
    EXPECT_EQ(grid.horizontalHeaderItem(3)->text(), txt("Status"));

    grid.setItem(0, 2, new QTableWidgetItem(txt("12.50")));
    ModCompany::SetGridAlignment(&grid, txt("<|<|>|^|>"));
    EXPECT_EQ(grid.item(0, 2)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(grid.horizontalHeaderItem(3)->data(Qt::UserRole).toInt(), 4);
    EXPECT_EQ(grid.horizontalHeaderItem(3)->text(), txt("Status")); // the title stays

    for (int col = 0; col < 4; ++col)
        grid.setColumnWidth(col, 100);
    ModCompany::FitGridWidth(&grid, 4, 10);
    EXPECT_EQ(grid.width(), 400 + ui::twipsToPixels(50));

    QLineEdit box(txt("DELA CRUZ"));
    ModFunctionsBasic::SelectText(&box);
    EXPECT_EQ(box.selectedText(), txt("DELA CRUZ"));

    QProgressBar bar;
    bar.hide();
    ModAR::InitProgressBar(&bar, 5, 5);
    EXPECT_EQ(bar.maximum(), 1);
    EXPECT_TRUE(bar.isHidden());
    ModAR::InitProgressBar(&bar, 1, 10);
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 10);
    EXPECT_FALSE(bar.isHidden());
}

// The rows a list's search box and letter keys find: names are compared trimmed and upper-cased,
// from the top, and a key that is no search character falls back on the text already typed.
TEST(GridRoutines, FindingARowAsTheUserTypes)
{
    QTableWidget grid(5, 3);
    const char* names[][2] = {{"abad", "A1"}, {" SMALL", "S1"}, {"SMITH", "S12"}, {"SMITH-ROY", "S2"}, {"TAN", "T1"}};
    for (int r = 0; r < 5; ++r) {
        grid.setItem(r, 1, new QTableWidgetItem(QLatin1String(names[r][0])));
        grid.setItem(r, 2, new QTableWidgetItem(QLatin1String(names[r][1])));
    }
    struct Case {
        const char* box;
        int key;
        bool exact;
        int row;
    } cases[] = {
        {"S", 'M', false, 2},  {"SMI", 'T', false, 3}, {"SMITH", '-', false, 4}, {"", 'A', false, 1},
        {"SMX", 'Y', false, 0}, {"S", 8, false, 1},    {"SMI", 8, false, 3},     {"", 8, false, 1},
        {"S", '1', true, 2},    {"S1", '2', true, 3},  {"S", '3', true, 0},  {"SMI", '/', false, 3},   {"", 'Q', false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModCompany::SearchKeyRow(&grid, c.exact ? 2 : 1, QLatin1String(c.box), c.key, c.exact), c.row)
            << c.box << " + " << c.key;
    EXPECT_EQ(ModCompany::FindGridRow(&grid, 1, txt("T")), 5);
    EXPECT_EQ(ModCompany::FindGridRow(&grid, 1, txt("Z")), 0);
    EXPECT_TRUE(ModCompany::IsSearchCharacter(','));
    EXPECT_FALSE(ModCompany::IsSearchCharacter('a')); // the box's filter upper-cases first
    EXPECT_FALSE(ModCompany::IsSearchCharacter('&'));

    ModCompany::SelectGridRow(&grid, 4, true);
    EXPECT_EQ(grid.currentRow(), 3);
    ModCompany::SelectGridRow(&grid, 0, true);
    ModCompany::SelectGridRow(&grid, 6, true);
    EXPECT_EQ(grid.currentRow(), 3) << "a row outside the list changes nothing";
    QTableWidget empty(0, 3);
    EXPECT_EQ(ModCompany::SearchKeyRow(&empty, 1, QString(), 8), 0);
}

} // namespace

TEST(TextRoutines, LikePatterns)
{
    const struct {
        const char* text;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"APPENDECTOMY", "A*", true},
        {"APPENDECTOMY", "a*", false}, // case counts: callers compare capitals
        {"APPENDECTOMY", "APPENDECTOMY", true},
        {"APPENDECTOMY", "APPEND", false}, // the whole text must match
        {"", "*", true},
        {"", "", true},
        {"X", "", false},
        {"BIRTH 2 NORMAL", "B?RTH*", true},
        {"BIRTH 2 NORMAL", "BIRTH #*", true},
        {"BIRTH X NORMAL", "BIRTH #*", false},
        {"DENGUE CARE X", "*X*", true},
        {"DENGUE CARE", "*X*", false},
        {"CESAREAN", "[BC]*", true},
        {"DENGUE", "[A-C]*", false},
        {"DENGUE", "[!A-C]*", true},
        {"CESAREAN [A]", "*[[]A]*", true},
        {"CESAREAN", "[C*", false}, // an unclosed list matches nothing
        {"A-B", "A[-]B", true},
        {"ABC", "A**C", true},
        {"AB", "A?C", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModVELK::Like(QString::fromLatin1(c.text), QString::fromLatin1(c.pattern)), c.matches)
            << c.text << " like " << c.pattern;
}
