/*
 * Maps option numbers to routines that load a report, and supplies the routines for the detailed
 * formats. The printing code takes an entry from statementOptions() and calls it with an
 * OptionRun; the routine picks a file, builds the value list from the run's source and sends both
 * through run.reports. The detailed formats are rows of data sharing one routine, so a new one
 * normally needs just a new row. The table is built once and shared, so whatever changes from one
 * print to the next must travel in the OptionRun.
 */
#include "statements/statement_options.h"
#include "app/report_output.h"
#include "statements/hmo_package_options.h"
#include <stdexcept>

namespace statements {

void ReportCalls::load(const QString& path, const std::vector<db::Value>& values) { ModVELK::LoadReport(path, values); }

void ReportCalls::loadSubreport(const QString& name, const std::vector<db::Value>& values)
{
    ModVELK::LoadSubreport(name, values);
}

OptionGroup optionGroup(int option)
{
    // The default takes in numbers that have no table entry as well, so an answer of Complete does
    // not prove that the option exists.
    switch (option) {
    case 0: case 2: case 3: case 4: case 7: case 13:
        return OptionGroup::Confinement;
    default:
        return OptionGroup::Complete;
    }
}

const OptionTable& statementOptions()
{
    // Built on the first call and kept for the life of the program. If a family throws on a
    // duplicate number, the static stays uninitialised and the next call builds it again from the
    // start.
    static const OptionTable table = [] {
        OptionTable t;
        addDetailedFormats(t);
        addMultipleCompanyFormats(t);
        addSummaryFormats(t);
        addHMOPackageFormats(t);
        return t;
    }();
    return table;
}

// ---- The detailed formats ---------------------------------------------------------------------

const std::vector<DetailedFormat>& detailedFormats()
{
    static const std::vector<DetailedFormat> formats{
        {0, "\\SOADetailed.rpt", "\\OPD_SOADetailed.rpt", nullptr, nullptr, false, true, false},
        {2, "\\SOA_ConfinementDepartmental.rpt", "\\OPD_SOA_ConfinementDepartmental.rpt", nullptr, nullptr, false, false, false},
        {3, "\\SOA_ConfinementByUser.rpt", "\\OPD_SOA_ConfinementByUser.rpt", nullptr, nullptr, false, false, false},
        {6, "\\SOACompleteDetailed.rpt", "\\OPD_SOACompleteDetailed.rpt", nullptr, nullptr, true, true, false},
        {8, "\\SOA_CompleteByUser.rpt", "\\SOA_CompleteByUser.rpt", nullptr, nullptr, true, false, true},
        {9, "\\SOA_CompleteDepartmental.rpt", "\\OPD_SOA_CompleteDepartmental.rpt", "\\SOA_CompleteDepartmental_NOPY.rpt",
         "\\OPD_SOA_CompleteDepartmental_NOPY.rpt", true, false, true},
        // Sorted by date and by chargeslip.
        {11, "\\SOACompleteByDate.rpt", "\\OPD_SOACompleteByDate.rpt", nullptr, nullptr, true, false, true},
        {12, "\\SOA_CompleteChargeslip.rpt", "\\OPD_SOA_CompleteChargeslip.rpt", nullptr, nullptr, true, false, false},
        {13, "\\SOA_ConfinementChargeslip.rpt", "\\OPD_SOA_ConfinementChargeslip.rpt", nullptr, nullptr, false, false, false},
    };
    return formats;
}

QString detailedFile(const DetailedFormat& f, const QString& idnum, bool withPersonalPayment)
{
    // The NOPY pair is used when personal payments are left out and the row has such a pair.
    // Option 9 unticked for an out-patient gives "\OPD_SOA_CompleteDepartmental_NOPY.rpt"; option
    // 11 unticked has a null pair and keeps its ordinary file. A row must fill both NOPY names or
    // neither, because just the in-patient one is tested.
    const bool plain = withPersonalPayment || !f.inPatientNoPY;
    const bool inPatient = isInPatient(idnum);
    return QLatin1String(plain ? (inPatient ? f.inPatient : f.outPatient) : (inPatient ? f.inPatientNoPY : f.outPatientNoPY));
}

void addDetailedFormats(OptionTable& table)
{
    for (const DetailedFormat& f : detailedFormats()) {
        // emplace leaves an existing entry alone and reports false, which turns a repeated option
        // number into an exception. The row is captured by value, so the stored routine does not
        // depend on the loop variable.
        if (!table.emplace(f.option, StatementOption{[f](OptionRun& run) {
                                 run.showGroupTree = f.groupTree;
                                 const QString path = run.reportFolder + detailedFile(f, run.source.IDNum, run.withPersonalPayment);
                                 // The number of values must match what the report file expects:
                                 // 31 with the letter head, 30 without.
                                 run.reports->load(path, f.letterHead ? StatementValues(run.source, run.letterHead)
                                                                      : StatementValues(run.source));
                                 if (f.billSubreports) {
                                     run.reports->loadSubreport(QStringLiteral("HospitalBill"), BillSubreportValues(run.source));
                                     run.reports->loadSubreport(QStringLiteral("MedicalFee"), BillSubreportValues(run.source));
                                 }
                             }})
                 .second)
            throw std::logic_error("statement option built twice");
    }
}

} // namespace statements
