#pragma once
#include "statements/statement_values.h"
#include <QString>
#include <functional>
#include <map>
#include <vector>

class QWidget;

namespace db {
class Connection;
}

// The nineteen statement options of the statement window, dispatched from one table: the
// printing frame looks the selected option up here and runs its routine, which loads one main
// report (and its subreports) into the program's one report object and may ask for the group
// tree. An option with no entry answers "This function is not available yet.". Each family of
// formats adds its own entries in its own file (`addDetailedFormats` and the families after it).
namespace statements {

// The calls an option makes on the program's report object; the window gives the program's
// own, tests a recorder.
class ReportCalls {
public:
    virtual ~ReportCalls() = default;
    virtual void load(const QString& path, const std::vector<db::Value>& values);
    virtual void loadSubreport(const QString& name, const std::vector<db::Value>& values);
};

// The companies an admission is split among, as the opener handed them to the window: the
// primary company with its amount, and companies 1 to 5 with their amounts as number texts
// (a slot never set is empty and counts as 0).
struct SplitCompanies {
    QString primary;
    QString names[5];
    db::Currency primaryAmount;
    QString amounts[5];
};

// What an option routine reads and may set.
struct OptionRun {
    int option = 0;
    StatementSource source;
    QString reportFolder;             // the report folder; a file literal begins with "\"
    QString letterHead = QStringLiteral("N");
    bool withPersonalPayment = true;  // "With Personal Payment" ticked
    bool tabularFormat = false;       // "Tabular Format" ticked
    QString creditLineText, patientControlNum, patientRemarks;
    QWidget* window = nullptr;        // the statement window, for options that open windows
    ReportCalls* reports = nullptr;
    bool showGroupTree = false;       // set by the option
    // For the summaries and the multiple-company statements.
    SplitCompanies companies;
    QString site;                     // the hospital's site code
    bool isHMOTabular = false;
    QString userCode, userPosition;
    db::Connection* connection = nullptr;
    db::Currency* selectedCompanyAmount = nullptr; // the window's, kept from one print to the next
};

// The block an option stands in.
enum class OptionGroup { Confinement, Complete };
OptionGroup optionGroup(int option);

struct StatementOption {
    std::function<void(OptionRun&)> load;
};
using OptionTable = std::map<int, StatementOption>;

// The options built so far, by index.
const OptionTable& statementOptions();

// The detailed formats: 0, 2, 3 and 13 (confinement period), 6, 8, 9, 11 and 12 (complete).
void addDetailedFormats(OptionTable& table);
// The multiple-company statements: 10 and 14.
void addMultipleCompanyFormats(OptionTable& table);
// The summaries prepared on the server: 1, 4, 5, 7, 15, 16 and 18.
void addSummaryFormats(OptionTable& table);

// One detailed format: its files, whether it takes the letter head (31 values), whether it
// adds the hospital-bill and medical-fee subreports, and whether it shows the group tree.
struct DetailedFormat {
    int option;
    const char* inPatient;
    const char* outPatient;
    const char* inPatientNoPY;  // without the patient's own payments; null when the format has no such pair
    const char* outPatientNoPY;
    bool letterHead;
    bool billSubreports;
    bool groupTree;
};
const std::vector<DetailedFormat>& detailedFormats();

// The file literal an option prints for this admission or visit.
QString detailedFile(const DetailedFormat& format, const QString& idnum, bool withPersonalPayment);

} // namespace statements
