/*
 * Prepares and writes the bank's diskette file and the supporting copies for the disbursement
 * window's tabs. The free functions only choose statements, report files and posting keys; the
 * frmPerDoctorPerOR methods read options() and act on those choices. A diskette export first runs
 * the preparation statement and loads its report, then counts the prepared records with
 * bankRecords, and only then asks the clerk and writes to drive A. That order matters, since the
 * count describes whatever was prepared last. The exported text is rewritten by CleanExportFile
 * before the clerk is told that it succeeded.
 */
#include "doctors/disbursement_exports.h"
#include "app/database_error.h"
#include "app/direct_prints.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "doctors/disbursement_posting.h"
#include "doctors/disbursement_window.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/report/report.h"
#include "platform/suite/current_user.h"
#include "platform/suite/file_system.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workstation.h"
#include <QFile>
#include <QRadioButton>
#include <QSaveFile>

namespace doctors {

// The tab is tested before the patient, so the patient type matters on the Detailed tab alone.
// In-patients match no branch and keep the empty suffix and the default report. For example,
// Detailed with Cash for 1 to 15 March 2024 runs sp_Report_BankRemittance_Disk_Cash with
// 03/01/2024 and 03/15/2024, and prints through DiskStringReportCash.rpt.
BankDiskette bankDiskette(ExportTab tab, PatientChoice patient, const QDate& start, const QDate& end)
{
    QString suffix, report = QStringLiteral("DiskStringReport.rpt");
    if (tab == ExportTab::Card) {
        suffix = QStringLiteral("_Card");
        report = QStringLiteral("DiskStringReportCard.rpt");
    } else if (tab == ExportTab::Check) {
        suffix = QStringLiteral("_Check");
    } else if (patient == PatientChoice::OutPatient) {
        suffix = QStringLiteral("_OP");
        report = QStringLiteral("DiskStringReportOP.rpt");
    } else if (patient == PatientChoice::Cash) {
        suffix = QStringLiteral("_Cash");
        report = QStringLiteral("DiskStringReportCash.rpt");
    } else if (patient == PatientChoice::AR) {
        suffix = QStringLiteral("_AR");
        report = QStringLiteral("DiskStringReportAR.rpt");
    }
    return {QStringLiteral("Billing..sp_Report_BankRemittance_Disk") + suffix + QLatin1Char(' ') +
                db::quoted(postingDate(start)) + QStringLiteral(", ") + db::quoted(postingDate(end)),
            report};
}

// The card and check reports get two values and ignore the patient; the detailed report gets the
// patient letter as a third, so Cash adds "C".
SupportingCopy supportingCopy(ExportTab tab, PatientChoice patient, const QDate& start, const QDate& end)
{
    const db::Value from(postingDate(start)), to(postingDate(end));
    switch (tab) {
    case ExportTab::Card: return {QStringLiteral("rptDoctorsReportMBTC_Card.rpt"), {from, to}, true};
    case ExportTab::Check: return {QStringLiteral("rptDoctorsReportMBTC_Check.rpt"), {from, to}, true};
    // Detailed is named, not left to a default, so that a compiler can warn when a new tab is
    // added to the enum and not handled here.
    case ExportTab::Detailed: break;
    }
    return {QStringLiteral("rptDoctorsReportMBTC.rpt"), {from, to, db::Value(patientLetter(patient))}, false};
}

// These pairs have to agree with the kind and letter that postList and postFinal pass to the
// server, or the last posted period is not found. The detailed tab asks for the kind with the
// check flag off: in-patients give CC and I, out-patients CC and O, cash CA and C.
std::pair<QString, QString> postedKind(ExportTab tab, PatientChoice patient)
{
    switch (tab) {
    case ExportTab::Card: return {QStringLiteral("CD"), QStringLiteral("I")};
    case ExportTab::Check: return {QStringLiteral("CH"), QStringLiteral("I")};
    case ExportTab::Detailed: break;
    }
    return {detailedKind(patient, false), patientLetter(patient)};
}

// The newest posting wins; PostingID decides between two postings that carry the same DatePosted.
QString lastPostedPeriodStatement(const QString& kind, const QString& letter)
{
    return QStringLiteral("Select Top 1 StartDate, EndDate From Billing..tbVelkPostedDisbursement Where Kind = ") +
        db::quoted(kind) + QStringLiteral(" And PatientType = ") + db::quoted(letter) +
        QStringLiteral(" Order By DatePosted Desc, PostingID Desc");
}

std::optional<PostedPeriod> lastPostedPeriod(db::Connection& connection, const QString& kind, const QString& letter)
{
    const db::Recordset r = connection.execute(lastPostedPeriodStatement(kind, letter));
    if (r.rows().empty())
        return std::nullopt;
    // The columns are read by position, so StartDate and EndDate must stay in this order in the
    // statement's Select.
    return PostedPeriod{r.rows()[0][0].toDate().date(), r.rows()[0][1].toDate().date()};
}

BankRecords bankRecords(db::Connection& connection)
{
    const db::Recordset r = connection.execute(QLatin1String(kBankRecordsStatement));
    // The column is looked up once by name, before the rows are read. An answer without rows
    // leaves the count at 0, which the exports take as nothing to write.
    const int net = r.fieldIndex(QStringLiteral("NetAmount"));
    BankRecords out;
    for (const auto& row : r.rows()) {
        ++out.count;
        out.total += row[size_t(net)].toCurrency();
    }
    return out;
}

// Splits the text by hand, one character at a time. For example, " AB", CR LF, CR LF, "  C", LF
// becomes "AB", CR LF, " C": the empty line goes, each kept line loses one blank, and no line
// break follows the last line.
QByteArray cleanedExport(const QByteArray& exported)
{
    const QString text = QString::fromUtf8(exported);
    QStringList kept;
    QString line;
    auto end = [&] {
        // An empty line goes; a line of blanks stays, one blank shorter.
        if (!line.isEmpty())
            kept << (line.front() == QLatin1Char(' ') ? line.mid(1) : line);
        line.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            // Takes CR LF as a single ending. A lone CR still ends a line, and so does a lone LF
            // in the branch below.
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            end();
        } else if (c == QLatin1Char('\n')) {
            end();
        } else {
            line += c;
        }
    }
    // The last line may have no line break after it and would be lost without this call. When the
    // text did end in a break, the line is empty and nothing is added.
    end();
    return kept.join(QStringLiteral("\r\n")).toLatin1();
}

// Call it once for each export: a second pass would take another leading blank from every line
// that still has one, turning " C" into "C".
void CleanExportFile(const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw db::Error(QStringLiteral("The file %1 could not be read: %2").arg(path, in.errorString()));
    const QByteArray cleaned = cleanedExport(in.readAll());
    // The file is closed before it is replaced, because the commit below renames a new file over
    // this same path and Windows can refuse that while it is open.
    in.close();
    QSaveFile out(path);
    // QSaveFile writes to a temporary file and replaces the real one only at commit. The size
    // comparison catches a partial write, as on a full disk; after a failure the path still holds
    // the export as it was before cleaning.
    if (!out.open(QIODevice::WriteOnly) || out.write(cleaned) != cleaned.size() || !out.commit())
        throw db::Error(QStringLiteral("The file %1 could not be written: %2").arg(path, out.errorString()));
}

namespace {

const QString kDisbursementCaption = QStringLiteral("P. S. Disbursements");

bool exportAsked()
{
    return ui::msgBox(QStringLiteral("Do you want to export the file?"), ui::YesNo | ui::Information) == ui::Answer::Yes;
}

// The bank file written, with what it pays: the clerk checks the total against the posting.
void bankFileWritten(const QString& path, const BankRecords& records)
{
    // The arg calls bind to the second literal alone, so a percent sign in the path is never taken
    // for a placeholder. One record reads "1 record", two read "2 records".
    ui::msgBox(QStringLiteral("Report was successfully exported to ") + path +
                   QStringLiteral("\n%1 %2, total %3.")
                       .arg(records.count)
                       .arg(records.count == 1 ? QStringLiteral("record") : QStringLiteral("records"), records.total.grouped()),
               ui::Information, QStringLiteral("Information"));
}

// The words fit into the sentence of nothingForTheBank, as in "No cash-patient disbursement for
// the bank was posted".
QString patientName(PatientChoice patient)
{
    switch (patient) {
    case PatientChoice::OutPatient: return QStringLiteral("out-patient");
    case PatientChoice::Cash: return QStringLiteral("cash-patient");
    case PatientChoice::AR: return QStringLiteral("AR-patient");
    case PatientChoice::InPatient: break;
    }
    return QStringLiteral("in-patient");
}

// A period with nothing posted for the bank gives an empty file: the bank's last file (a diskette
// not yet delivered) is worth more than that, so it is left as it is.
void nothingForTheBank(const QString& what, const QDate& start, const QDate& end)
{
    ui::msgBox(QStringLiteral("No %1 disbursement for the bank was posted from %2 to %3. The bank file was not written.")
                   .arg(what, start.toString(QStringLiteral("MM/dd/yyyy")), end.toString(QStringLiteral("MM/dd/yyyy"))),
               ui::Information);
}

// Sends the tab's preparation and loads its report: the data are prepared and the report
// loaded whether or not the file is then written.
QString prepareDiskette(const BankDiskette& d)
{
    ui::BusyPointer busy;
    // Runs before anything else, because its records are what the report prints and what the
    // callers count next. The period is already in the statement, so the report is loaded without
    // values.
    ModVELK::CurrentUser->SQLCONNECTION()->execute(d.statement);
    const QString path = ModVELK::ReportFile(d.reportFile);
    ModVELK::LoadReport(path, {});
    return path;
}

QString disketteTarget()
{
    const suite::FileSystemObject& fs = *ModVELK::FileSystem;
    return fs.BuildPath(QStringLiteral("A:\\"), QLatin1String(kDisketteFile));
}

} // namespace

// Whether the clerk answers yes or no, the report is shown at the end. It is not shown when there
// are no records or when drive A is missing, since both return early.
void frmPerDoctorPerOR::ExportDiskette()
{
    const DisbursementOptions o = options();
    prepareDiskette(bankDiskette(ExportTab::Detailed, o.patient, o.start, o.end));
    const BankRecords records = bankRecords(*ModVELK::CurrentUser->SQLCONNECTION());
    // Tested before the question and before the old file is deleted, so an empty period cannot
    // cost the clerk the file already on the diskette.
    if (records.count == 0) {
        nothingForTheBank(patientName(o.patient), o.start, o.end);
        return;
    }
    if (exportAsked()) {
        const suite::FileSystemObject& fs = *ModVELK::FileSystem;
        if (!fs.DriveExists(QStringLiteral("A"))) {
            ui::msgBox(QStringLiteral("Please insert Diskette."), ui::Information, QStringLiteral("MESSAGE"));
            return;
        }
        // Differs from kDisketteFile only in letter case, which Windows ignores in file names, so
        // this removes the previous bank file before the new one is written.
        const QString old = QStringLiteral("A:\\Payroll.dat");
        if (fs.FileExists(old))
            fs.deletefile(old);
        const QString target = disketteTarget();
        ModVELK::CurrentReport()->exportText(target);
        // An error raised here skips the message below, so the clerk is not told of a success when
        // the file could not be rewritten.
        CleanExportFile(target);
        bankFileWritten(target, records);
    }
    ModVELK::ShowReport(false, kDisbursementCaption, false, true);
}

// Serves both lists, each with its own period from the options. The result is empty when there was
// nothing for the bank; otherwise it is the path of the loaded report, even if the clerk declined
// the file.
QString frmPerDoctorPerOR::exportListDiskette(bool card)
{
    const DisbursementOptions o = options();
    const QDate start = card ? o.cardStart : o.checkStart, end = card ? o.cardEnd : o.checkEnd;
    const QString path = prepareDiskette(bankDiskette(card ? ExportTab::Card : ExportTab::Check, o.patient, start, end));
    const BankRecords records = bankRecords(*ModVELK::CurrentUser->SQLCONNECTION());
    if (records.count == 0) {
        nothingForTheBank(card ? QStringLiteral("card") : QStringLiteral("check"), start, end);
        return {};
    }
    if (!exportAsked())
        return path;
    // Every bank file is written the one way the bank reads it: its fixed records in Latin-1,
    // one byte a character (the engine's UTF-8 made a name with Ñ a byte longer).
    const QString target = disketteTarget();
    ModVELK::CurrentReport()->exportText(target);
    CleanExportFile(target);
    bankFileWritten(target, records);
    return path;
}

void frmPerDoctorPerOR::ExportDiskette_Card() { exportListDiskette(true); }

void frmPerDoctorPerOR::ExportDiskette_Check() { exportListDiskette(false); }

void frmPerDoctorPerOR::ExportSupportingCopy()
{
    const DisbursementOptions o = options();
    const SupportingCopy c = supportingCopy(ExportTab::Detailed, o.patient, o.start, o.end);
    const QString path = ModVELK::ReportFile(c.reportFile);
    ModVELK::LoadReport(path, c.values);
    if (ModVELK::HospitalInfo.ClientName == QLatin1String("KTV"))
        app::OfferReportExport(path, app::ExportQuestion::Report);
    ModVELK::ShowReport(false, kDisbursementCaption, false, true);
}

// Unlike the detailed copy, this one is offered as text without a test of the site, and it does
// not show the report itself: the caller gets its path.
QString frmPerDoctorPerOR::exportListSupportingCopy(bool card)
{
    const DisbursementOptions o = options();
    const SupportingCopy c = supportingCopy(card ? ExportTab::Card : ExportTab::Check, o.patient,
                                            card ? o.cardStart : o.checkStart, card ? o.cardEnd : o.checkEnd);
    const QString path = ModVELK::ReportFile(c.reportFile);
    ModVELK::LoadReport(path, c.values);
    app::OfferReportExport(path, app::ExportQuestion::File, app::ExportFormat::Text);
    return path;
}

void frmPerDoctorPerOR::ExportSupportingCopy_Card() { exportListSupportingCopy(true); }

void frmPerDoctorPerOR::ExportSupportingCopy_Check() { exportListSupportingCopy(false); }

} // namespace doctors
