/*
 * Shares the account scope panel and the printing steps among the period dialogs. In ScopePanel a
 * clicked option shows the matching code box, a leave check looks the code up, and values() turns
 * the state into what the reports take. Printing goes two ways: printReport hands one prepared
 * report to app::printDialogReport, while walkDays itself prepares, loads and shows one report for
 * each day. In both, a report's procedure comes before its file and its subreports after it.
 */
#include "reports/period/report_frame.h"
#include "app/code_lookups.h"
#include "app/database_error.h"
#include "app/dialog_report.h"
#include "app/direct_prints.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "platform/db/connection.h"
#include "platform/suite/current_user.h"
#include "platform/ui/form.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workstation.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace period {

namespace {

QLineEdit* codeBox(QWidget* parent, int index, bool nameBox)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(ui::controlName(QStringLiteral("txtAccount"), index));
    // The index only goes into the object name; nameBox decides whether the user can type.
    if (nameBox) {
        // The name comes from the look-up only.
        box->setReadOnly(true);
        // Tab does not stop here, but a click still lets the user select and copy the name.
        box->setFocusPolicy(Qt::ClickFocus);
    }
    return box;
}

QPushButton* findButton(QWidget* parent, const char* name)
{
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(QLatin1String(name));
    // A click leaves the focus where it is, so that the code box's own leave runs the look-up.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

ScopePanel::ScopePanel(QWidget* parent, const QList<QWidget*>& skip) : QWidget(parent)
{
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* options = new QGridLayout(Frame1);
    optAll = new QRadioButton(QStringLiteral("ALL"), Frame1);
    optAll->setObjectName(QStringLiteral("optAll"));
    optCompany = new QRadioButton(QStringLiteral("COMPANY"), Frame1);
    optCompany->setObjectName(QStringLiteral("optCompany"));
    optBusinessClass = new QRadioButton(QStringLiteral("BUSINESS CLASS"), Frame1);
    optBusinessClass->setObjectName(QStringLiteral("optBusinessClass"));
    optPersonal = new QRadioButton(QStringLiteral("PERSONAL"), Frame1);
    optPersonal->setObjectName(QStringLiteral("optPersonal"));
    options->addWidget(optAll, 0, 0);
    options->addWidget(optCompany, 0, 1);
    options->addWidget(optBusinessClass, 1, 0);
    options->addWidget(optPersonal, 1, 1);

    fraCompany = new QGroupBox(QStringLiteral("Select Company"), this);
    fraCompany->setObjectName(QStringLiteral("fraCompany"));
    auto* company = new QGridLayout(fraCompany);
    // Here index 0 is the code and 1 the name. The business class pair below runs the other way, 3
    // for the code and 2 for the name, so mixing up the indexes would look up a name as a code.
    txtAccount[0] = codeBox(fraCompany, 0, false);
    txtAccount[1] = codeBox(fraCompany, 1, true);
    cmdFind = findButton(fraCompany, "cmdFind");
    company->addWidget(txtAccount[0], 0, 0);
    company->addWidget(cmdFind, 0, 1);
    company->addWidget(txtAccount[1], 1, 0, 1, 2);

    fraBC = new QGroupBox(QStringLiteral("Select Business Class"), this);
    fraBC->setObjectName(QStringLiteral("fraBC"));
    auto* businessClass = new QGridLayout(fraBC);
    txtAccount[3] = codeBox(fraBC, 3, false);
    txtAccount[2] = codeBox(fraBC, 2, true);
    cmdBC = findButton(fraBC, "cmdBC");
    businessClass->addWidget(txtAccount[3], 0, 0);
    businessClass->addWidget(cmdBC, 0, 1);
    businessClass->addWidget(txtAccount[2], 1, 0, 1, 2);
    // No option is checked yet, so both frames start hidden, in step with Scope::None;
    // scopeClicked brings them into view.
    fraCompany->setVisible(false);
    fraBC->setVisible(false);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(Frame1);
    page->addWidget(fraCompany);
    page->addWidget(fraBC);

    // clicked comes from the user's click and not from setChecked, so code that checks an option
    // itself neither switches the frames nor empties the boxes.
    for (QRadioButton* o : {optAll, optCompany, optBusinessClass, optPersonal})
        connect(o, &QRadioButton::clicked, this, [this] { scopeClicked(); });
    // Another scope empties the boxes: choosing it never waits for the code to pass.
    QList<QWidget*> skipScope = skip;
    skipScope << optAll << optCompany << optBusinessClass << optPersonal;
    // The empty code is tried first: when emptyCodeMeansAll accepts it, the || stops and no
    // company is looked up.
    auto* companyCheck = new ui::LeaveCheck(
        txtAccount[0], [this] { return app::emptyCodeMeansAll(txtAccount[0], txtAccount[1]) || app::checkCompanyCode(txtAccount[0], txtAccount[1]); },
        skipScope);
    auto* classCheck = new ui::LeaveCheck(
        txtAccount[3], [this] {
            return app::emptyCodeMeansAll(txtAccount[3], txtAccount[2]) || app::checkBusinessClassCode(txtAccount[3], txtAccount[2]);
        },
        skipScope);
    // The check pointer is copied into the lambda because the local variable ends with the
    // constructor. The button thus runs the same check as leaving the box.
    connect(cmdFind, &QPushButton::clicked, this, [=, this] { findThrough(txtAccount[0], companyCheck); });
    connect(cmdBC, &QPushButton::clicked, this, [=, this] { findThrough(txtAccount[3], classCheck); });
}

Scope ScopePanel::scope() const
{
    // The four buttons share one parent, so Qt keeps at most one checked and the order of these
    // tests does not matter. None is left for the time before the first choice.
    if (optCompany->isChecked())
        return Scope::Company;
    if (optBusinessClass->isChecked())
        return Scope::BusinessClass;
    if (optPersonal->isChecked())
        return Scope::Personal;
    if (optAll->isChecked())
        return Scope::All;
    return Scope::None;
}

// Both codes are passed whatever the scope is. Since a click on an option empties the boxes, a
// company code typed earlier does not come along after a click on BUSINESS CLASS.
ScopeValues ScopePanel::values() const { return scopeValues(scope(), txtAccount[0]->text(), txtAccount[3]->text()); }

// ALL and PERSONAL hide both frames. Clicking the option that is already checked also lands here,
// so it empties a code already typed.
void ScopePanel::scopeClicked()
{
    fraCompany->setVisible(optCompany->isChecked());
    fraBC->setVisible(optBusinessClass->isChecked());
    for (QLineEdit* box : txtAccount)
        box->clear();
}

void ScopePanel::findThrough(QLineEdit* box, ui::LeaveCheck* check)
{
    // As a Tab out of the box would: the look-up, then on to the next control when it found.
    box->setFocus();
    if (check->run())
        box->nextInFocusChain()->setFocus(Qt::TabFocusReason);
}

// Must run before the report is loaded, because the report reads what the procedure leaves behind;
// an empty procedure sends nothing.
void sendPreparation(db::Connection& connection, const PeriodReport& report)
{
    if (!report.procedure.isEmpty())
        connection.execute(report.procedure);
}

// Expects the report to be loaded already; the path serves only the export offer, which comes
// before the viewer. The false is the argument that walkDays fills with its direct-print answer,
// so this way does not print directly.
void showLoadedReport(const QString& path, bool groupTree, const QString& caption)
{
    if (ModVELK::HospitalInfo.ClientName == QLatin1String("KTV"))
        app::OfferReportExport(path, app::ExportQuestion::Report);
    ModVELK::ShowReport(groupTree, caption, false, true);
}

namespace {

void loadWithSubreports(const QString& path, const PeriodReport& report)
{
    // The report is loaded first, since the subreports are opened inside it, in the order of the
    // list.
    ModVELK::LoadReport(path, report.values);
    for (const auto& [name, values] : report.subreports)
        ModVELK::LoadSubreport(name, values);
}

} // namespace

// Returns true when the walk ends without an exception, even if it had no day to print, and false
// once an error has been reported. Days shown before the error stay printed.
bool walkDays(ui::Form* dialog, const std::function<PeriodChoices()>& choices)
{
    try {
        ui::BusyPointer busy(dialog);
        // One answer for every day of the walk.
        const bool direct = ui::msgBox(QStringLiteral("Do you want to directly print the detailed receivable discharges?"),
                                       ui::YesNo | ui::Question | ui::DefaultButton2, QStringLiteral("Verification"))
            == ui::Answer::Yes;
        // Start and end are fixed here for the whole walk, whereas choices() is called again for
        // each day, so a box changed between two reports counts from the next day on.
        const PeriodChoices period = choices();
        // Both ends are included: 30 January to 1 February gives three reports. A start after the
        // end, or an invalid start, gives none.
        for (QDate day = period.start; day.isValid() && day <= period.end; day = day.addDays(1)) {
            const PeriodReport report = dayReport(choices(), day);
            // An empty file means the title is not walked, so no later day would bring a report
            // either.
            if (report.file.isEmpty())
                break;
            sendPreparation(*ModVELK::CurrentUser->SQLCONNECTION(), report);
            const QString path = ModVELK::ReportFile(report.file);
            loadWithSubreports(path, report);
            // The KTV prooflist offers the export at any site and with the File question; other
            // walked titles offer it only at KTV, with the Report question.
            if (report.walk == Walk::KTVProoflist)
                app::OfferReportExport(path, app::ExportQuestion::File);
            else if (ModVELK::HospitalInfo.ClientName == QLatin1String("KTV"))
                app::OfferReportExport(path, app::ExportQuestion::Report);
            ModVELK::ShowReport(report.groupTree, report.caption, direct, true);
        }
        return true;
    } catch (const std::exception& e) {
        // The pointer is normal again before the message: the walk is over.
        app::reportDatabaseError(QStringLiteral("The report could not be prepared."), e, QString(), u"period");
    }
    return false;
}

// prepare is called only when app::printDialogReport asks for the report, and it is captured by
// reference, so the lambda must not be kept beyond this call.
bool printReport(ui::Form* dialog, const std::function<PeriodReport()>& prepare)
{
    return app::printDialogReport(
        dialog,
        [&prepare] {
            const PeriodReport report = prepare();
            app::DialogReport d;
            d.file = report.file;
            // Without a procedure the list stays empty, so no blank statement is sent.
            if (!report.procedure.isEmpty())
                d.before.push_back(report.procedure);
            d.values = report.values;
            for (const auto& [name, values] : report.subreports)
                d.subreports.push_back({name, values});
            d.caption = report.caption;
            d.groupTree = report.groupTree;
            d.closesDialog = report.closesDialog;
            d.offerExport = ModVELK::HospitalInfo.ClientName == QLatin1String("KTV");
            return d;
        },
        u"period");
}

} // namespace period
