/*
 * Turns a view and the window's options into a report: a file name and a list of parameter values.
 * disbursementReport picks the file for the view, fills the eight positions that the views share
 * from the right tab's period and copy choice, then appends the view's own values. The values go
 * by position, so their order belongs to each layout and differs between views. Nothing here keeps
 * state or reaches the database. The one view that can yield no report is the local copy without a
 * doctor.
 */
#include "doctors/disbursement_reports.h"
#include <cstdint>

namespace doctors {
namespace {

// An invalid date comes out as an empty string, since QDate formats it so.
QString mdy(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

// Local gives 1, bank 2 and both 3; the last is returned after the switch, so the function has a
// result on every path.
std::int16_t copyCode(CopyChoice c)
{
    switch (c) {
    case CopyChoice::Local: return 1;
    case CopyChoice::Bank: return 2;
    case CopyChoice::All: break;
    }
    return 3;
}

// The copy texts differ by view: the tab-0 reports print them after the title with a dash.
QString copyText(DisbursementView view, CopyChoice c)
{
    // Local gives " - LOCAL COPY" in the details and accounting views, but "LOCAL COPY" in the
    // card, check and posted ones.
    const bool dashed = view == DisbursementView::DetailsSummary || view == DisbursementView::Accounting;
    const QString prefix = dashed ? QStringLiteral(" - ") : QString();
    switch (c) {
    case CopyChoice::Local: return prefix + QStringLiteral("LOCAL COPY");
    case CopyChoice::Bank: return prefix + QStringLiteral("BANK COPY");
    case CopyChoice::All: break;
    }
    // For both copies these two views print no copy text, while the details view prints " - BOTH
    // BANK & LOCAL" and the two lists the same words without the dash.
    if (view == DisbursementView::Accounting || view == DisbursementView::Posted)
        return QString();
    return prefix + QStringLiteral("BOTH BANK & LOCAL");
}

struct TypeAndTitle {
    QString letter, title;
};

// The letters agree with accountingCodes but the titles do not: cash is "CASH TRANSACTIONS" here
// and "CASH TRANSACTION" there, so one table cannot serve both views.
TypeAndTitle tab0Type(PatientChoice p)
{
    switch (p) {
    case PatientChoice::InPatient: return {QStringLiteral("I"), QStringLiteral("IN-PATIENT TRANSACTIONS (CASH)")};
    case PatientChoice::Cash: return {QStringLiteral("C"), QStringLiteral("CASH TRANSACTIONS")};
    case PatientChoice::AR: return {QStringLiteral("A"), QStringLiteral("AR TRANSACTIONS")};
    case PatientChoice::OutPatient: break;
    }
    return {QStringLiteral("O"), QStringLiteral("OUT-PATIENT TRANSACTIONS")};
}

// Positions 0 to 7, common to every view.
std::vector<db::Value> common(const DisbursementOptions& o, const QDate& start, const QDate& end, std::int16_t copy,
                              const QString& taxCriterion)
{
    // A view's own values start at position 8, behind these. The doctor's code goes in even when
    // empty, since dropping it would move every later value up one place.
    return {db::Value(mdy(start)), db::Value(mdy(end)), db::Value(o.doctorCode), db::Value(o.hospitalName),
            db::Value(copy), db::Value(o.hospitalAddress), db::Value(o.userName), db::Value(taxCriterion)};
}

// The code is not trimmed: one made only of blanks counts as given.
bool hasDoctorCode(const DisbursementOptions& o) { return !o.doctorCode.isEmpty(); }

// Mode 1 ignores the grouping, and any other mode ignores the doctor. In those, by-day is tested
// first, then AR and the tax grouping combine: AR with by-WTax opens
// rptDoctorsReportAR_GroupbyWTax.rpt.
QString detailsSummaryFile(const DisbursementOptions& o)
{
    const bool ar = o.patient == PatientChoice::AR;
    if (o.mode == 1) {
        // Tested ahead of AR, so one doctor's pay slip uses the same layout for AR patients too.
        if (hasDoctorCode(o) && o.perDoctor)
            return QStringLiteral("rptDoctorsReportDetailsPayroll.rpt");
        return ar ? QStringLiteral("rptDoctorsReportDetailsAR.rpt") : QStringLiteral("rptDoctorsReportDetails.rpt");
    }
    if (o.group == GroupChoice::ByDay)
        return ar ? QStringLiteral("rptDoctorsReportGroupByDayAR.rpt") : QStringLiteral("rptDoctorsReportGroupByDay.rpt");
    if (ar)
        return o.group == GroupChoice::ByWTax ? QStringLiteral("rptDoctorsReportAR_GroupbyWTax.rpt")
                                              : QStringLiteral("rptDoctorsReportAR.rpt");
    return o.group == GroupChoice::ByWTax ? QStringLiteral("rptDoctorsReport_GroupbyWTax.rpt")
                                          : QStringLiteral("rptDoctorsReport.rpt");
}

// By-day wins in every mode, while by-WTax counts only in mode 2: in mode 1 it still opens
// rptDoctorsReportDetails_Card.rpt.
QString cardFile(const DisbursementOptions& o)
{
    if (o.cardGroup == GroupChoice::ByDay)
        return QStringLiteral("rptDoctorsReportDetails_CardbyDay.rpt");
    if (o.mode == 2)
        return o.cardGroup == GroupChoice::ByWTax ? QStringLiteral("rptDoctorsReport_Card_GroupbyWTax.rpt")
                                                  : QStringLiteral("rptDoctorsReport_Card.rpt");
    return QStringLiteral("rptDoctorsReportDetails_Card.rpt");
}

// Same order of choice as the card list, but driven by the check tab's own grouping.
QString checkFile(const DisbursementOptions& o)
{
    if (o.checkGroup == GroupChoice::ByDay)
        return QStringLiteral("rptDoctorsReport_CheckGroupbyDay.rpt");
    if (o.mode == 2)
        return o.checkGroup == GroupChoice::ByWTax ? QStringLiteral("rptDoctorsReport_Check_GroupbyWTax.rpt")
                                                   : QStringLiteral("rptDoctorsReport_Check.rpt");
    return QStringLiteral("rptDoctorsReportDetails_Check.rpt");
}

struct AccountingCodes {
    QString letter, code, title;
};

// The patient type decides first, and the transaction type is read for in-patients alone. AR with
// Check chosen is still "A" and "AR"; an in-patient with Check is "I" and "CH".
AccountingCodes accountingCodes(const DisbursementOptions& o)
{
    switch (o.patient) {
    case PatientChoice::Cash: return {QStringLiteral("C"), QStringLiteral("CA"), QStringLiteral("CASH TRANSACTION")};
    case PatientChoice::AR: return {QStringLiteral("A"), QStringLiteral("AR"), QStringLiteral("AR TRANSACTION")};
    case PatientChoice::OutPatient:
        return {QStringLiteral("O"), QStringLiteral("CC"), QStringLiteral("OUT-PATIENT TRANSACTION")};
    case PatientChoice::InPatient: break;
    }
    switch (o.transaction) {
    case TransactionChoice::Check: return {QStringLiteral("I"), QStringLiteral("CH"), QStringLiteral("CHECK TRANSACTION")};
    case TransactionChoice::Card: return {QStringLiteral("I"), QStringLiteral("CD"), QStringLiteral("CARD TRANSACTION")};
    case TransactionChoice::Cash: break;
    }
    return {QStringLiteral("I"), QStringLiteral("CC"), QStringLiteral("IN-PATIENT TRANSACTION - CASH")};
}

} // namespace

std::optional<DisbursementReport> disbursementReport(DisbursementView view, const DisbursementOptions& o)
{
    // Here "O" means without tax; the same letter in the patient position means out-patients.
    const QString tax = o.withTax ? QStringLiteral("W") : QStringLiteral("O");
    DisbursementReport r;
    switch (view) {
    case DisbursementView::DetailsSummary: {
        r.file = detailsSummaryFile(o);
        // The pay slip of one doctor has a layout of its own (copy code 4); the copy text stays.
        const bool payroll = r.file == QLatin1String("rptDoctorsReportDetailsPayroll.rpt");
        r.values = common(o, o.start, o.end, payroll ? std::int16_t(4) : copyCode(o.copy), tax);
        const TypeAndTitle t = tab0Type(o.patient);
        r.values.insert(r.values.end(), {db::Value(copyText(view, o.copy)), db::Value(t.letter), db::Value(t.title)});
        r.exportOffer = DisbursementExport::Report;
        break;
    }
    case DisbursementView::Card: {
        r.file = cardFile(o);
        r.values = common(o, o.cardStart, o.cardEnd, copyCode(o.cardCopy), tax);
        // The letter comes before the copy text here (positions 8 and 9), the reverse of the
        // details and check views.
        r.values.insert(r.values.end(),
                        {db::Value(o.cardOutPatient ? QStringLiteral("O") : QStringLiteral("I")),
                         db::Value(copyText(view, o.cardCopy)),
                         db::Value(o.cardOutPatient ? QStringLiteral("OUT-PATIENT TRANSACTIONS (CARD)")
                                                    : QStringLiteral("IN-PATIENT TRANSACTIONS (CARD)"))});
        r.exportOffer = DisbursementExport::Report;
        break;
    }
    case DisbursementView::Check:
        r.file = checkFile(o);
        r.values = common(o, o.checkStart, o.checkEnd, copyCode(o.checkCopy), tax);
        r.values.insert(r.values.end(), {db::Value(copyText(view, o.checkCopy)),
                                         db::Value(o.checkOutPatient ? QStringLiteral("O") : QStringLiteral("I"))});
        r.exportOffer = DisbursementExport::File;
        break;
    case DisbursementView::Posted:
        r.file = o.detailed ? QStringLiteral("rptDoctorsReportDetailsPosted.rpt") : QStringLiteral("rptDoctorsReportPosted.rpt");
        // One report date: the end date is hidden in this mode.
        r.values = common(o, o.start, o.start, copyCode(o.copy), tax);
        r.values.insert(r.values.end(), {db::Value(copyText(view, o.copy)),
                                         db::Value(o.patient == PatientChoice::OutPatient ? QStringLiteral("O")
                                                                                          : QStringLiteral("I"))});
        // exportOffer keeps its default, None, so no export is offered for this view.
        break;
    case DisbursementView::Accounting: {
        const bool byWTax = o.group == GroupChoice::ByWTax;
        r.file = o.detailed ? (byWTax ? QStringLiteral("rptDoctorsReport_AR_POSTED_Details_GroupbyWTax.rpt")
                                      : QStringLiteral("rptDoctorsReport_AR_POSTED_Details.rpt"))
                            : (byWTax ? QStringLiteral("rptDoctorsReport_AR_POSTED_GroupbyWTax.rpt")
                                      : QStringLiteral("rptDoctorsReport_AR_POSTED.rpt"));
        r.values = common(o, o.start, o.end, copyCode(o.copy), tax);
        const AccountingCodes c = accountingCodes(o);
        // Four values of its own, positions 8 to 11: the kind, such as "CH", sits between the
        // letter and the title.
        r.values.insert(r.values.end(),
                        {db::Value(copyText(view, o.copy)), db::Value(c.letter), db::Value(c.code), db::Value(c.title)});
        r.exportOffer = DisbursementExport::Report;
        break;
    }
    case DisbursementView::LocalCopy: {
        if (!(hasDoctorCode(o) && o.perDoctor))
            return std::nullopt;
        r.file = QStringLiteral("rptDoctorsReportDetailsPayroll.rpt");
        // The copy code is 1 whatever copy the window has chosen; the details view opens this same
        // layout with 4.
        r.values = common(o, o.start, o.end, 1, QString());
        const TypeAndTitle t = tab0Type(o.patient);
        r.values.insert(r.values.end(), {db::Value(QStringLiteral(" - LOCAL COPY")), db::Value(t.letter), db::Value(t.title)});
        r.exportOffer = DisbursementExport::Report;
        break;
    }
    }
    return r;
}

} // namespace doctors
