#pragma once
#include "app/dialog_report.h"
#include <QDate>
#include <QString>
#include <vector>

// The receivable agings of PXF: which of the office's 36 aging files a choice of scope, side,
// layout and doctors' fees prints, with its kind code and caption, and the rules of the period
// the aging options dialog checks at OK. Pure, tested as tables.
namespace accounts {

enum class AgingScope { Company, Classification, Personal };
enum class AgingSide { Both, DebitOnly, CreditOnly };

struct AgingChoice {
    AgingScope scope = AgingScope::Company;
    AgingSide side = AgingSide::Both;
    bool summary = false;
    bool withPF = false;
};

struct AgingFile {
    AgingChoice choice;
    QString file;
    QString kind;    // the report's fourth value
    QString caption; // the viewer's title, kept as the office wrote each one
};

// Every aging file, one per choice.
const std::vector<AgingFile>& agingFiles();
// The row of a choice.
const AgingFile& agingFile(const AgingChoice& choice);
// The name the office's rule composes for a choice: "aging", the scope word, "summary", the side
// word, "WithPF", "_PXF.rpt". The table above must agree with it.
QString composedAgingFileName(const AgingChoice& choice);
// Which side the two boxes ask for: Debit alone, Credit alone (also when neither is ticked,
// which OK refuses before it gets here), both.
AgingSide agingSide(bool debit, bool credit);

// The report as the dialog prints it: 0 the account or business-class code (empty for the
// personal accounts), 1 start, 2 end ("mm/dd/yyyy"), 3 the kind; the group tree for the
// business classes; the dialog stays open.
app::DialogReport agingOptionsReport(const AgingChoice& choice, const QString& code, const QDate& start, const QDate& end);

// The period a newly opened dialog shows: the whole of the month before `today`.
struct AgingPeriod {
    QDate start, end;
};
AgingPeriod agingDefaultPeriod(const QDate& today);

// The check of the two date boxes at OK, on their texts (empty, a date, or no date).
struct AgingPeriodCheck {
    enum class Focus { None, Start, End };
    QString message; // empty when the period passes
    Focus focus = Focus::None;
    QDate start, end; // the period to print, defaults filled in
    bool startFilled = false, endFilled = false; // a default was put in that box
    bool passed() const { return message.isEmpty(); }
};
AgingPeriodCheck checkAgingPeriod(const QString& startText, const QString& endText, const QDate& today);

} // namespace accounts
