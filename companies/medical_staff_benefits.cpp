/*
 * Collects a period, a revenue code and, for commissions, a control number and an item, then loads
 * and shows one of two reports. The functions in `commission` work on plain values and touch
 * neither the database nor the widgets; the form does both. An opener sets ReportType and
 * CommissionType before the modal show, and formLoad picks the mode from them. The leave checks
 * fill the boxes and, for a reprint, RunDate and RunTime, which ok() reads back. A new run is
 * generated in the database before its report is loaded; a reprint only reads a stored run.
 */
#include "companies/medical_staff_benefits.h"
#include "app/database_error.h"
#include "app/direct_prints.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "controls/date_picker.h"
#include "patients/form_parts.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/suite/billing.h"
#include "platform/suite/code_search.h"
#include "platform/suite/current_user.h"
#include "platform/ui/key_filter.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace companies {

// Passes a factory instead of a window, because a static object is usually initialised before main
// has made the QApplication that widgets need.
static const ui::CatalogEntry frmMedicalStaffBenefitsEntry(QStringLiteral("frmMedicalStaffBenefits"),
                                                           [] { return std::make_unique<frmMedicalStaffBenefits>(); });

namespace commission {

namespace {
// Month first with leading zeros: 5 March 2024 becomes "03/05/2024". Statements and report values
// both use it, so they carry the same date text. An invalid date gives an empty string.
QString dateText(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }
} // namespace

// Styles 101 and 108 give "mm/dd/yyyy" and "hh:mm:ss", the same shapes formLoad gives a new run's
// date and time, so a reprint shows them alike. A null ItemID comes back as ''.
QString storedRunStatement(const QString& number)
{
    return QStringLiteral("Select CommissionNum, StartDate, EndingDate, Convert( Varchar(10), RunDate, 101) as ReportDate, "
                          "Convert(Varchar(10), RunDate, 108) as ReportTime, RevenueID, IsNull( ItemID, '') as ItemID "
                          "From Billing..tbVelkCommission Where CommissionNum = ") +
           db::quoted(number);
}

// The procedure takes its arguments by position, so their order here must not change. One arg()
// call with all five values replaces the markers in a single pass; chained calls could expand a
// "%2" typed into an earlier value.
QString generateStatement(const QDate& start, const QDate& end, const QString& number, const QString& revenue, const QString& item)
{
    return QStringLiteral("Billing..spVelk_GenerateDoctorsCommisionPaid %1,%2,%3,%4,%5")
        .arg(db::quoted(dateText(start)), db::quoted(dateText(end)), db::quoted(number.trimmed()), db::quoted(revenue),
             db::quoted(item.trimmed()));
}

QString controlNumber(const QString& raw)
{
    // Spaces are trimmed first, or they would count towards the eight characters.
    const QString t = raw.trimmed();
    // "42" becomes "00000042" and "123456789" becomes "12345678"; rightJustified alone would leave
    // the longer one uncut.
    return t.size() >= 8 ? t.left(8) : t.rightJustified(8, QLatin1Char('0'));
}

// Equal dates pass, so a one-day period of today is valid. With today at 03/15, a period of 03/01
// to 03/31 fails because its end is still to come.
bool periodValid(const QDate& start, const QDate& end, const QDate& today)
{
    return start <= end && end <= today && start <= today;
}

// Ignores case and outer spaces, so " xr" gives XRayExam. A code outside the table, an empty one
// included, gives OtherRevenue, for which checkItem must also set the section.
long itemListing(const QString& revenueCode)
{
    using K = suite::clsCodeSearch::Kind;
    const QString code = revenueCode.trimmed().toUpper();
    // A listing added here also needs its case in listingName and listingCode; without one they
    // would read OtherRevenueRecord.
    static const std::pair<const char*, long> kListings[] = {{"HS", K::HSExam},      {"LB", K::LABExam},    {"PT", K::PTExam},
                                                             {"US", K::UltraSound},  {"XR", K::XRayExam},   {"CT", K::CTExam},
                                                             {"NU", K::NuclearExam}, {"PA", K::RTSExam},    {"AU", K::AudioExam}};
    for (const auto& [revenue, listing] : kListings)
        if (code == QLatin1String(revenue))
            return listing;
    return K::OtherRevenue;
}

ReportCall benefits(const BenefitsRequest& r)
{
    // The values carry no names, so their order is what ties them to the report file.
    return {QStringLiteral("MedicalStaffBenefits.rpt"), {dateText(r.start), dateText(r.end), r.revenue, r.address},
            QStringLiteral("List of Medical Staff Benefits")};
}

// Ten unnamed values, again tied to the report by order alone. The caption comes from the caller,
// and the item is trimmed here just as generateStatement trims it for the procedure.
ReportCall commissionPaid(const CommissionRequest& r, const QString& caption)
{
    return {QStringLiteral("DoctorsCommisionPaid.rpt"),
            {r.revenue, r.number, r.hospital, r.address, r.userName, dateText(r.start), dateText(r.end), r.runDate, r.runTime,
             r.item.trimmed()},
            caption};
}

} // namespace commission

namespace {

// The name of the item the code search found in a listing.
QString listingName(const suite::clsCodeSearch& s, long listing)
{
    using K = suite::clsCodeSearch::Kind;
    // Each listing is read from its own record, so the value must be the one just given to
    // SearchListing, and the search must have succeeded.
    switch (listing) {
    case K::HSExam: return s.HSExamRecord.HSExam;
    case K::LABExam: return s.LABExamRecord.LABEXAM;
    case K::PTExam: return s.PTExamRecord.PTExam;
    case K::UltraSound: return s.UltraSoundRecord.ultraExam;
    case K::XRayExam: return s.XRayExamRecord.XRayExam;
    case K::CTExam: return s.CTExamRecord.CTExam;
    case K::NuclearExam: return s.NuclearExamRecord.NuclearExam;
    case K::RTSExam: return s.RTSExamRecord.RTSExam;
    case K::AudioExam: return s.AudioExamRecord.AudioExam;
    default: return s.OtherRevenueRecord.OtherRevenue;
    }
}

// The code that belongs with listingName's name. checkItem calls both with the same listing so
// that the two boxes describe one record.
QString listingCode(const suite::clsCodeSearch& s, long listing)
{
    using K = suite::clsCodeSearch::Kind;
    switch (listing) {
    case K::HSExam: return s.HSExamRecord.ResultCode;
    case K::LABExam: return s.LABExamRecord.ResultCode;
    case K::PTExam: return s.PTExamRecord.ResultCode;
    case K::UltraSound: return s.UltraSoundRecord.ResultCode;
    case K::XRayExam: return s.XRayExamRecord.ResultCode;
    case K::CTExam: return s.CTExamRecord.ResultCode;
    case K::NuclearExam: return s.NuclearExamRecord.ResultCode;
    case K::RTSExam: return s.RTSExamRecord.ResultCode;
    case K::AudioExam: return s.AudioExamRecord.ResultCode;
    default: return s.OtherRevenueRecord.ResultCode;
    }
}

// Enter moves on, as Tab would, in the boxes and pickers that take it so.
class EnterMovesOn : public QObject {
public:
    // The watched widget becomes the filter's parent and deletes it, so callers can create one
    // with new and keep no pointer.
    explicit EnterMovesOn(QWidget* w) : QObject(w) { w->installEventFilter(this); }

protected:
    // Turns Return and the keypad's Enter into a Tab press sent to the same widget; other events
    // go on unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                auto* w = static_cast<QWidget*>(watched);
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                // sendEvent delivers at once, so the event can live on the stack. The Tab passes
                // through this filter too, but is not an Enter key and so does not loop.
                QCoreApplication::sendEvent(w, &tab);
                // Returning true ends the Enter press here; otherwise the widget would handle it
                // as well as the Tab.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Builds and wires the controls for both modes; formLoad later hides those that belong to
// commissions, since ReportType is not yet set while this runs.
frmMedicalStaffBenefits::frmMedicalStaffBenefits() : ui::Form(QStringLiteral("frmMedicalStaffBenefits"))
{
    auto* banner = new ui::TitleBanner(QStringLiteral("Revenue Centers"), this);
    auto* grid = new QGridLayout;
    // A read-only box takes focus by click only: Tab passes it by, yet its text can still be
    // selected and copied.
    auto box = [this](const char* name, bool readOnly) {
        auto* b = patientforms::newBox(this, QLatin1String(name));
        if (readOnly) {
            b->setReadOnly(true);
            b->setFocusPolicy(Qt::ClickFocus);
        }
        return b;
    };
    // With NoFocus, a click on the button leaves the keyboard focus in the box being filled.
    auto button = [this](const char* name) {
        auto* b = new QPushButton(QStringLiteral("..."), this);
        b->setObjectName(QLatin1String(name));
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    lblControlNo = new QLabel(QStringLiteral("Control No.      :"), this);
    lblControlNo->setObjectName(QStringLiteral("lblControlNo"));
    txtControlNo = box("txtControlNo", false);
    // Index 0 is the start of the period and 1 its end, the order that checkControlNo and ok()
    // rely on.
    for (int i = 0; i < 2; ++i) {
        dtpPeriod[i] = new controls::DatePicker(this);
        dtpPeriod[i]->setObjectName(ui::controlName(QStringLiteral("dtpPeriod"), i));
        dtpPeriod[i]->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    }
    txtRevenueID = box("txtRevenueID", false);
    txtRevenueName = box("txtRevenueName", true);
    cmdSearch = button("cmdSearch");
    lblItem = new QLabel(QStringLiteral("Specific Item   :"), this);
    lblItem->setObjectName(QStringLiteral("lblItem"));
    txtItemID = box("txtItemID", false);
    txtItemName = box("txtItemName", true);
    cmdSearchItem = button("cmdSearchItem");
    grid->addWidget(lblControlNo, 0, 0);
    grid->addWidget(txtControlNo, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Report  Period:"), this), 1, 0);
    grid->addWidget(dtpPeriod[0], 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("to"), this), 1, 2);
    grid->addWidget(dtpPeriod[1], 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Revenue Code:"), this), 2, 0);
    grid->addWidget(txtRevenueID, 2, 1);
    grid->addWidget(cmdSearch, 2, 2);
    grid->addWidget(txtRevenueName, 2, 3);
    grid->addWidget(lblItem, 3, 0);
    grid->addWidget(txtItemID, 3, 1);
    grid->addWidget(cmdSearchItem, 3, 2);
    grid->addWidget(txtItemName, 3, 3);
    cmdOK = new QPushButton(QStringLiteral("&OK    "), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* page = new QVBoxLayout(this);
    page->addWidget(banner);
    page->addLayout(grid);
    page->addLayout(buttons);

    for (QWidget* w : std::initializer_list<QWidget*>{dtpPeriod[0], dtpPeriod[1], txtControlNo, txtItemID, txtRevenueID})
        new EnterMovesOn(w);
    new ui::LeaveCheck(txtControlNo, [this] { return checkControlNo(); }, {cmdCancel});
    // checkRevenue has no result, so its wrapper reports success each time: an unknown revenue
    // code does not count as a failed check, unlike a bad control number or item.
    new ui::LeaveCheck(txtRevenueID, [this] {
        checkRevenue();
        return true;
    }, {cmdCancel});
    new ui::LeaveCheck(txtItemID, [this] { return checkItem(); }, {cmdCancel});
    connect(cmdOK, &QPushButton::clicked, this, [this] { ok(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { unload(); });
}

// ReportType is also the window title and the commission report's caption, so rewording it in the
// opener would switch this mode off. Case does not matter, but spacing does.
bool frmMedicalStaffBenefits::isCommission() const
{
    return ReportType.toUpper() == QLatin1String("DOCTORS COMMISSION");
}

// Needs ReportType and CommissionType already set. Both dates start at today, which periodValid
// accepts; the revenue boxes stay visible in both modes.
void frmMedicalStaffBenefits::formLoad()
{
    setWindowTitle(ReportType);
    const QDate today = ui::now().date();
    for (auto* d : dtpPeriod)
        d->setDate(today);
    const bool commission = isCommission();
    for (QWidget* w : std::initializer_list<QWidget*>{lblControlNo, txtControlNo, lblItem, txtItemID, txtItemName, cmdSearchItem})
        w->setVisible(commission);
    if (!commission)
        return;
    // An exact, case-sensitive test: with a type other than "NEW" the user types the number, and
    // nothing is proposed.
    if (CommissionType != QLatin1String("NEW")) {
        txtControlNo->setReadOnly(false);
        txtControlNo->clear();
        return;
    }
    try {
        db::Recordset rs = userConnection().open(QLatin1String(commission::kProposeStatement));
        if (rs.eof()) {
            // No row in the number table means no run has been counted yet, so numbering starts at
            // one.
            txtControlNo->setText(QStringLiteral("00000001"));
        } else {
            // A last number of 41 comes back as 42 and is shown as "00000042".
            txtControlNo->setText(commission::controlNumber(rs[QStringLiteral("CommissionNum")].text()));
            // The date and time come from the database server in the same row as the number, not
            // from the workstation's clock.
            const QDateTime at = rs[QStringLiteral("CurDate")].toDate();
            RunDate = at.toString(QStringLiteral("MM/dd/yyyy"));
            RunTime = at.toString(QStringLiteral("hh:mm:ss"));
        }
        // A proposed number is not for editing, so the box is locked once it is filled.
        txtControlNo->setReadOnly(true);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The benefits window could not be prepared."), e, QStringLiteral("Error"), u"companies");
    }
}

// For a new run a numeric test is enough. For a reprint the number must also match a stored run,
// whose period, codes and run time then replace what the form holds. False means the number was
// not accepted.
bool frmMedicalStaffBenefits::checkControlNo()
{
    const QString number = txtControlNo->text().trimmed();
    if (!db::isNumeric(number)) {
        ui::msgBox(QStringLiteral("Invalid Control Number."), ui::Critical);
        return false;
    }
    if (CommissionType != QLatin1String("REPRINT"))
        return true;
    // Declared outside the try so that the row is still at hand when the boxes are filled below.
    db::Recordset rs;
    try {
        rs = userConnection().open(commission::storedRunStatement(number));
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The control number could not be checked."), e, QStringLiteral("Error"), u"companies");
        return false;
    }
    if (rs.eof()) {
        ui::msgBox(QStringLiteral("Control Number does not exists!"), ui::Critical);
        txtControlNo->setReadOnly(false);
        txtControlNo->clear();
        return false;
    }
    // Turns a null column into an empty string before it reaches a box. It holds rs by reference,
    // so it follows the current row.
    auto text = [&rs](const char* name) {
        const db::Value v = rs[QLatin1String(name)];
        return v.isNull() ? QString() : v.text();
    };
    txtControlNo->setText(text("CommissionNum"));
    dtpPeriod[0]->setDate(rs[QStringLiteral("StartDate")].toDate().date());
    dtpPeriod[1]->setDate(rs[QStringLiteral("EndingDate")].toDate().date());
    // The stored run's own date and time, so the reprint does not carry today's.
    RunDate = text("ReportDate");
    RunTime = text("ReportTime");
    txtRevenueID->setText(text("RevenueID"));
    txtItemID->setText(text("ItemID"));
    txtControlNo->setReadOnly(true);
    // Locking the item also makes checkItem accept it without a search, as it comes from the
    // stored run.
    txtItemID->setReadOnly(true);
    return true;
}

// Copies the validated code and its name into the boxes. When validation fails, this method leaves
// both boxes as they are.
void frmMedicalStaffBenefits::checkRevenue()
{
    suite::clsBillingRevenueCode& revenue = ModVELK::Billing->clsRevenueCode;
    if (revenue.ValidateRevenue(txtRevenueID)) {
        txtRevenueID->setText(revenue.RevenueID.trimmed());
        txtRevenueName->setText(revenue.Revenue.trimmed());
    }
}

// Accepts an item that is blank, locked, found in the listing, or unknown but confirmed by the
// user. A database error or a "No" gives false.
bool frmMedicalStaffBenefits::checkItem()
{
    const QString code = txtItemID->text().trimmed().toUpper();
    // No item: the whole revenue code.
    if (code.isEmpty() || txtItemID->isReadOnly())
        return true;
    suite::clsCodeSearch& search = *ModVELK::CodeSearch;
    // The revenue code decides where to look, so it has to be filled in before the item: "LB"
    // searches LABExam, while an unlisted code searches OtherRevenue.
    const long listing = commission::itemListing(txtRevenueID->text());
    // Many revenue codes share the OtherRevenue listing, so the search must be told which section
    // is meant before it runs.
    if (listing == suite::clsCodeSearch::OtherRevenue)
        search.setOtherSectionID(txtRevenueID->text());
    bool found = false;
    try {
        found = search.SearchListing(code, listing);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The item could not be checked."), e, QStringLiteral("Error"), u"companies");
        return false;
    }
    if (found) {
        txtItemID->setText(listingCode(search, listing));
        txtItemName->setText(listingName(search, listing));
        return true;
    }
    if (ui::msgBox(QStringLiteral("Invalid Code entered! Do you wish to continue?"), ui::YesNo | ui::Critical) == ui::Answer::Yes) {
        // Queued, so the focus moves after the event now being handled is done; set at once, it
        // could be overridden by the focus change still in progress. With cmdOK as context, the
        // call is dropped if the button is destroyed first.
        QMetaObject::invokeMethod(cmdOK, [this] { cmdOK->setFocus(); }, Qt::QueuedConnection);
        return true;
    }
    return false;
}

// The order matters: check the input, generate a new run, load the report, close the form, then
// show the report. A failure before the close returns with the form still open and its entries
// kept.
void frmMedicalStaffBenefits::ok()
{
    const QDate start = dtpPeriod[0]->date(), end = dtpPeriod[1]->date();
    if (!commission::periodValid(start, end, ui::now().date())) {
        ui::msgBox(QStringLiteral("Invalid Report Period..."), ui::OKOnly);
        return;
    }
    ReportCall call;
    if (isCommission()) {
        const QString number = txtControlNo->text().trimmed();
        if (!db::isNumeric(number)) {
            ui::msgBox(QStringLiteral("Invalid Control Number."), ui::Critical);
            txtControlNo->setFocus();
            return;
        }
        // Only a new run calls the procedure; a reprint goes straight to the report, so it
        // generates nothing.
        if (CommissionType == QLatin1String("NEW")) {
            try {
                ui::BusyPointer busy;
                userConnection().execute(
                    commission::generateStatement(start, end, number, txtRevenueID->text(), txtItemID->text()));
            } catch (const db::Error& e) {
                app::reportDatabaseError(QStringLiteral("The benefit could not be saved."), e, QStringLiteral("Error"), u"companies");
                return;
            }
        }
        commission::CommissionRequest r;
        r.revenue = txtRevenueID->text();
        r.number = txtControlNo->text();
        r.hospital = ModVELK::HospitalInfo.Company;
        r.address = ModVELK::HospitalInfo.Address1;
        // With no current user the report gets an empty name.
        r.userName = ModVELK::CurrentUser ? ModVELK::CurrentUser->employeename() : QString();
        r.start = start;
        r.end = end;
        // Set by formLoad for a new run and by checkControlNo for a reprint.
        r.runDate = RunDate;
        r.runTime = RunTime;
        r.item = txtItemID->text();
        call = commission::commissionPaid(r, ReportType);
    } else {
        call = commission::benefits({start, end, txtRevenueID->text(), ModVELK::HospitalInfo.Address1});
    }
    const QString path = ModVELK::ReportFile(call.file);
    try {
        ui::BusyPointer busy;
        // Loaded before unload(), so that a database error can still return the user to the open
        // form.
        ModVELK::LoadReport(path, call.values);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The benefit could not be saved."), e, QStringLiteral("Error"), u"companies");
        return;
    }
    // The modal form closes before the report is shown. path and call are locals, so they remain
    // usable after it.
    unload();
    if (ModVELK::HospitalInfo.ClientName == QLatin1String("KTV"))
        app::OfferReportExport(path);
    ModVELK::ShowReport(false, call.caption, false, true);
}

// CommissionType is left alone here, because formLoad and ok() look at it only after
// isCommission() has said yes.
void OpenMedicalStaffBenefits()
{
    auto& f = ui::form<frmMedicalStaffBenefits>();
    f.ReportType = QStringLiteral("Medical Staff Benefits");
    f.showModal();
}

// commissionType must be exactly "NEW" or "REPRINT". With "new", for instance, formLoad would
// propose no number and ok() would generate no run.
void OpenDoctorsCommission(const QString& commissionType)
{
    auto& f = ui::form<frmMedicalStaffBenefits>();
    f.ReportType = QStringLiteral("Doctors Commission");
    f.CommissionType = commissionType;
    f.showModal();
}

} // namespace companies
