/*
 * Runs the prints that start from the main window, and the export offer they share with other
 * reports. Each print settles its input first, by a search, a check or the quarter dialog, and
 * leaves early when there is nothing to print. It then loads the report, which becomes the current
 * one, and shows it. OfferReportExport works on that current report, so it belongs between the
 * load and the viewer.
 */
#include "app/direct_prints.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "app/select_quarter.h"
#include "platform/db/error.h"
#include "platform/report/report.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workstation.h"
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace app {

namespace {

// An exact comparison: case and surrounding spaces count.
bool atKTV() { return ModVELK::HospitalInfo.ClientName == QLatin1String("KTV"); }

db::Value textValue(const QString& s) { return db::Value(s); }

} // namespace

// A USERPROFILE of C:\Users\clerk gives the folder "My Documents" beneath it. The folder need not
// exist, since the export creates it.
QString exportFolder()
{
    const QString profile = qEnvironmentVariable("USERPROFILE");
    if (!profile.isEmpty())
        return ModVELK::FileSystem->BuildPath(profile, QStringLiteral("My Documents"));
#ifdef Q_OS_WIN
    // Reached only when USERPROFILE is unset or empty.
    return QStringLiteral("C:\\My Documents");
#else
    // Without a Windows profile the user's documents folder stands in for "C:\My Documents".
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#endif
}

// reportPath supplies nothing but the file's name; the content comes from the report loaded last.
// The name is settled before the question, while the folder and the file are made only after a
// yes.
QString OfferReportExport(const QString& reportPath, ExportQuestion question, ExportFormat format)
{
    const suite::FileSystemObject& fs = *ModVELK::FileSystem;
    // For CoMakerReport.rpt at nine seconds past 14:07 the stem starts with "CoMakerReport." and
    // ends with "14.07.09".
    const QString stem = fs.BuildPath(exportFolder(), fs.GetBaseName(reportPath) + QLatin1Char('.')
                                                          + ui::now().toString(QStringLiteral("yyyy.MM.dd.hh.mm.ss")));
    // The name carries the time to the second only: a second export within the same second
    // (a report run twice, two reports of one name) gets a number rather than overwriting the
    // first. The engine writes the workbook as .xlsx, so both endings count as taken.
    const bool text = format == ExportFormat::Text;
    auto taken = [text](const QString& base) {
        if (text)
            return QFileInfo::exists(base + QStringLiteral(".txt"));
        return QFileInfo::exists(base + QStringLiteral(".xls")) || QFileInfo::exists(base + QStringLiteral(".xlsx"));
    };
    QString base = stem;
    // The number is added to the stem, not to the last attempt, so the names tried are stem,
    // stem-2, stem-3 and so on until one is free.
    for (int n = 2; taken(base); ++n)
        base = stem + QStringLiteral("-%1").arg(n);
    const QString file = base + (text ? QStringLiteral(".txt") : QStringLiteral(".xls"));
    // The two questions differ in wording, title and icon, but only Yes counts as consent for
    // either.
    const bool asked = question == ExportQuestion::Report
        ? ui::msgBox(QStringLiteral("Do you wish to export the report?"), ui::YesNo, QStringLiteral("Export Report to Disk"))
              == ui::Answer::Yes
        : ui::msgBox(QStringLiteral("Do you want to export the file?"), ui::YesNo | ui::Information) == ui::Answer::Yes;
    if (!asked)
        return {};
    // A profile that never saved a document has no documents folder yet: the export makes it
    // rather than failing and taking the viewer with it.
    QDir().mkpath(QFileInfo(file).absolutePath());
    // Holding the shared pointer keeps the report alive until the export is done.
    std::shared_ptr<report::Report> report = ModVELK::CurrentReport();
    if (!report)
        throw db::Error(QStringLiteral("There is no report to export."));
    // The engine writes a workbook; the message names the file as written.
    QString written = file;
    // exportExcel returns the name it really wrote, which can differ from the .xls asked for;
    // exportText writes to the name given.
    if (text)
        report->exportText(file);
    else
        written = report->exportExcel(file);
    ui::msgBox(QStringLiteral("Report was successfully exported to ") + written, ui::Information,
               QStringLiteral("Information"));
    return written;
}

void PrintCoMakerReport()
{
    // A reference to the shared search object: the search leaves its result in the object's
    // fields, which are read for the report below.
    suite::clsBillingSearch& search = ModVELK::Billing->clsSearch;
    if (!search.SearchCoMaker(QString())) {
        ui::msgBox(QStringLiteral("No data to print."), ui::Critical);
        return;
    }
    const QString path = ModVELK::ReportFile(QStringLiteral("CoMakerReport.rpt"));
    ModVELK::LoadReport(path, {textValue(search.CoMakerCode), textValue(ModVELK::HospitalInfo.Company),
                               textValue(ModVELK::HospitalInfo.Address1), textValue(search.CoMakerDesc.toUpper())});
    // Comes after the load, because the export needs a current report. Declining returns an empty
    // name, which is ignored, and the viewer still opens.
    if (atKTV())
        OfferReportExport(path);
    ModVELK::ShowReport(false, QStringLiteral("Co-Maker Report"), false, true);
}

void PrintBlocklistedPatients()
{
    const QString path = ModVELK::ReportFile(QStringLiteral("BlockListedPatients.rpt"));
    {
        // The pointer is busy during the load only; the block ends before the export question and
        // the viewer.
        ui::BusyPointer busy(ModVELK::MainWindow());
        ModVELK::LoadReport(path, {});
    }
    if (atKTV())
        OfferReportExport(path);
    ModVELK::ShowReport(false, QStringLiteral("Blocklisted Patients"), false, true);
}

void PrintInquiryOfGuarantor()
{
    // One row is enough to know whether the table holds anything, so that the user is not sent to
    // search an empty list.
    db::Recordset rs = ModVELK::CurrentUser->SQLCONNECTION()->open(
        QStringLiteral("select top 1 * From Patient_Data..tbPatientGuarantor"));
    const bool any = !rs.eof();
    rs.close();
    if (!any) {
        ui::msgBox(QStringLiteral("No data to print."), ui::Information);
        return;
    }
    suite::clsBillingSearch& search = ModVELK::Billing->clsSearch;
    // A search without a result ends the print silently; the message above is kept for an empty
    // table.
    if (!search.SearchGuarantor(QStringLiteral(" ")))
        return;
    // Copied out of the shared search object before the report is loaded.
    const QString guarantor = search.ResultCode;
    {
        ui::BusyPointer busy;
        ModVELK::LoadReport(ModVELK::ReportFile(QStringLiteral("InquiryByGuarantor.rpt")),
                            {textValue(guarantor), textValue(ModVELK::HospitalInfo.Address1)});
    }
    ModVELK::ShowReport(false, QStringLiteral("Inquiry By Guarantor"), false, true);
}

void PrintReceivablesWithNoAccountNumber()
{
    {
        // Gone at the end of this block, so the viewer opens with the normal pointer.
        ui::BusyPointer busy;
        ModVELK::LoadReport(ModVELK::ReportFile(QStringLiteral("ReceivableWithNoAccountNumber.rpt")),
                            {textValue(ModVELK::HospitalInfo.Address1)});
    }
    ModVELK::ShowReport(false, QStringLiteral("Recevables W/ no Account #"), false, true);
}

void PrintWTaxQuarter()
{
    const QString path = ModVELK::ReportFile(QStringLiteral("WTaxQuarter.rpt"));
    // Checked before the quarter dialog, so the user does not choose a period for a report that
    // cannot be loaded.
    if (!ModVELK::FileSystem->FileExists(path)) {
        ui::msgBox(QStringLiteral("Cannot load Quarterly Withholding Tax Report because the file '") + path
                       + QStringLiteral("' does not exists. Please contact EDP."),
                   ui::Critical);
        return;
    }
    auto& picker = ui::form<frmSelectQuarter>();
    picker.showModal();
    // Read after the modal dialog has closed; when it is false the print ends without a message.
    if (!picker.Valid())
        return;
    // toInt gives 0 for text that is not a number. A four-digit year fits the 16 bits, whose limit
    // is 32767.
    const qint16 year = qint16(picker.Year().toInt());
    const qint16 quarter = picker.Quarter();
    ui::BusyPointer busy(ModVELK::MainWindow());
    ModVELK::LoadReport(path, {db::Value(year), db::Value(quarter), textValue(ModVELK::HospitalInfo.Company),
                               textValue(ModVELK::HospitalInfo.Address1)});
    // The first argument asks for the group tree, which the other prints here leave off.
    ModVELK::ShowReport(true, QStringLiteral("Quarterly Withholding Tax Report"), false, true);
}

} // namespace app
