/*
 * Runs a charges dialog whose report covers either one company or one business class. chkBC
 * decides the scope, and scopeSwitched enables the boxes of one side while it empties those of the
 * other. formLoad puts the controls back to their starting state, so a caller's adjustments to
 * titles, visibility or scope have to come after it. print checks a business-class code that is
 * still being edited, then gathers the controls into an OPDChargesChoices from which
 * opdChargesReport makes the report.
 */
#include "app/code_lookups.h"
#include "app/lookups.h"
#include "app/modvelk.h"
#include "controls/date_picker.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include "reports/accounts/collection_dialogs.h"
#include "reports/accounts/collection_reports.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace accounts {

namespace {

const ui::CatalogEntry opdChargesCatalogEntry(QStringLiteral("frmOPDCharges"), [] { return std::make_unique<frmOPDCharges>(); });

FrameOptions opdChargesOptions()
{
    FrameOptions o;
    // The callers set the title labels themselves.
    o.titleFollowsReportType = false;
    o.codeFocusSelectsSpecific = false;
    return o;
}

} // namespace

frmOPDCharges::frmOPDCharges() : ReportDialog(QStringLiteral("frmOPDCharges"), opdChargesOptions())
{
    setWindowTitle(QStringLiteral("Charges"));
    auto* page = new QVBoxLayout(this);
    // The window follows its layout's size, so it shrinks when rows are hidden.
    page->setSizeConstraint(QLayout::SetFixedSize);
    page->addWidget(buildBanner(QStringLiteral("Charges")));

    auto* options = new QGroupBox(QStringLiteral("REPORT OPTIONS"), this);
    options->setObjectName(QStringLiteral("Frame1"));
    auto* box = new QVBoxLayout(options);
    auto* dates = new QHBoxLayout;
    dtpBeginningDate = buildPicker(options, QStringLiteral("dtpBeginningDate"));
    dtpEndingDate = buildPicker(options, QStringLiteral("dtpEndDate"));
    dates->addWidget(new QLabel(QStringLiteral("Report Date"), options));
    dates->addWidget(dtpBeginningDate);
    dates->addWidget(new QLabel(QStringLiteral("TO"), options));
    dates->addWidget(dtpEndingDate);
    box->addLayout(dates);

    auto* company = new QHBoxLayout;
    company->addWidget(new QLabel(QStringLiteral("Company"), options));
    company->addWidget(buildAccountBoxes(options), 1);
    box->addLayout(company);
    // formLoad and scopeSwitched empty this box but do not enable it; they switch the first box
    // only.
    txtAccount[1]->setEnabled(false);

    chkBC = new QCheckBox(QStringLiteral("By BusinessClass"), options);
    chkBC->setObjectName(QStringLiteral("chkBC"));
    box->addWidget(chkBC);
    // clicked does not fire for setChecked, so code that changes the tick must also set the boxes:
    // formLoad does it by hand, lockBusinessClass by calling scopeSwitched.
    connect(chkBC, &QCheckBox::clicked, this, [this] { scopeSwitched(); });

    // The label, both boxes and the button share one parent widget, so the row can be hidden in
    // one call.
    m_classRow = new QWidget(options);
    auto* classGrid = new QGridLayout(m_classRow);
    classGrid->setContentsMargins(0, 0, 0, 0);
    auto* classLabel = new QLabel(QStringLiteral("Business Class"), m_classRow);
    classLabel->setObjectName(QStringLiteral("lblBC"));
    txtClass[0] = new QLineEdit(m_classRow);
    // The object names run against the array: txtClass[0] carries index 3 and txtClass[1] index 2.
    // Code that finds the boxes by name depends on these numbers.
    txtClass[0]->setObjectName(ui::controlName(QStringLiteral("txtAccount"), 3));
    txtClass[1] = new QLineEdit(m_classRow);
    txtClass[1]->setObjectName(ui::controlName(QStringLiteral("txtAccount"), 2));
    txtClass[1]->setReadOnly(true);
    txtClass[1]->setFocusPolicy(Qt::ClickFocus);
    txtClass[1]->setEnabled(false);
    cmdBC = new QPushButton(QStringLiteral("..."), m_classRow);
    cmdBC->setObjectName(QStringLiteral("cmdBC"));
    // The button takes no focus, so clicking it does not make the code box lose focus before the
    // handler below runs the check itself.
    cmdBC->setFocusPolicy(Qt::NoFocus);
    classGrid->addWidget(classLabel, 0, 0);
    classGrid->addWidget(txtClass[0], 0, 1);
    classGrid->addWidget(cmdBC, 0, 2);
    classGrid->addWidget(txtClass[1], 1, 1, 1, 2);
    box->addWidget(m_classRow);
    m_classCheck = new ui::LeaveCheck(txtClass[0], [this] { return checkBusinessClass(); });
    connect(cmdBC, &QPushButton::clicked, this, [this] {
        // The code box gets the focus first, so a failed check leaves the user there; only a
        // passed one moves on to the next widget in the chain.
        txtClass[0]->setFocus();
        if (m_classCheck->run())
            txtClass[0]->nextInFocusChain()->setFocus(Qt::TabFocusReason);
    });

    box->addWidget(buildSignatory(options));

    fraPatientType = new QGroupBox(QStringLiteral("Patient Type"), options);
    fraPatientType->setObjectName(QStringLiteral("fraPatientType"));
    auto* types = new QHBoxLayout(fraPatientType);
    optPTAll = new QRadioButton(QStringLiteral("ALL"), fraPatientType);
    optPTAll->setObjectName(QStringLiteral("optAll"));
    optOutPatient = new QRadioButton(QStringLiteral("Out-Patient"), fraPatientType);
    optOutPatient->setObjectName(QStringLiteral("optOutPatient"));
    optInPatient = new QRadioButton(QStringLiteral("In-Patient"), fraPatientType);
    optInPatient->setObjectName(QStringLiteral("optInPatient"));
    for (QRadioButton* o : {optPTAll, optOutPatient, optInPatient})
        types->addWidget(o);
    box->addWidget(fraPatientType);

    chkNewFormat = new QCheckBox(QStringLiteral("New Format"), options);
    chkNewFormat->setObjectName(QStringLiteral("chkNewFormat"));
    box->addWidget(chkNewFormat);
    page->addWidget(options);

    auto* hint = new QLabel(QStringLiteral("Enter Account Number for specific company  or <ESC>/Cancel to exit"), this);
    hint->setObjectName(QStringLiteral("Label3_2"));
    page->addWidget(hint);
    page->addLayout(buildButtons(this, QStringLiteral("optOptions")));
    // This has to follow buildButtons, which makes the close button. Leaving the code box for that
    // button is exempt from the check, so a wrong code does not keep the user from closing.
    m_classCheck->addSkip(closeButton);
}

void frmOPDCharges::formLoad()
{
    // Every opening starts from the design; the caller's changes follow.
    const QDate logIn = logInDate();
    // The limit is renewed before the date is set, so the date is held against this log-in and not
    // the limit of an earlier opening.
    dtpBeginningDate->setMaximumDate(logIn);
    dtpBeginningDate->setDate(logIn);
    // The ending date has no upper limit and starts at the current date, which can differ from the
    // log-in date.
    dtpEndingDate->clearMaximumDate();
    dtpEndingDate->setDate(ui::now().date());
    for (QLineEdit* b : {txtAccount[0], txtAccount[1], txtClass[0], txtClass[1], txtCollector[0], txtCollector[1]})
        b->clear();
    txtAccount[0]->setEnabled(true);
    cmdFind->setEnabled(true);
    // Clearing chkBC below does not run scopeSwitched, so the company side is enabled and the
    // class side disabled here.
    txtClass[0]->setEnabled(false);
    cmdBC->setEnabled(false);
    chkBC->setChecked(false);
    chkBC->setEnabled(true);
    chkBC->setVisible(true);
    m_classRow->setVisible(true);
    fraPatientType->setVisible(false);
    // The choice holds even while the frame is hidden: print reads the buttons, not their
    // visibility, so a dialog without the frame sends "I".
    optInPatient->setChecked(true);
    chkNewFormat->setChecked(false);
    chkNewFormat->setVisible(true);
}

void frmOPDCharges::scopeSwitched()
{
    const bool byClass = chkBC->isChecked();
    if (byClass) {
        txtAccount[0]->clear();
        txtAccount[1]->clear();
        // New Format is shown and ticked even if a caller had hidden it. Going back to a company
        // does not take the tick away again.
        chkNewFormat->setVisible(true);
        chkNewFormat->setChecked(true);
    } else {
        txtClass[0]->clear();
        txtClass[1]->clear();
    }
    txtAccount[0]->setEnabled(!byClass);
    cmdFind->setEnabled(!byClass);
    txtClass[0]->setEnabled(byClass);
    cmdBC->setEnabled(byClass);
}

bool frmOPDCharges::checkBusinessClass()
{
    return app::checkBusinessClassCode(txtClass[0], txtClass[1], QStringLiteral("Account Code does not exist..."));
}

void frmOPDCharges::hideBusinessClassRow()
{
    m_classRow->setVisible(false);
    chkBC->setVisible(false);
    // The layout gives the room back; the window shrinks to what is left.
    QTimer::singleShot(0, this, [this] { adjustSize(); });
    // This call fits the window at once; the queued one above fits it again after the pending
    // layout events have run.
    adjustSize();
}

void frmOPDCharges::lockBusinessClass()
{
    // The order counts: scopeSwitched reads the tick, so the tick is set first. With the box then
    // disabled, the user cannot go back to a company until formLoad enables it again.
    chkBC->setChecked(true);
    scopeSwitched();
    chkBC->setEnabled(false);
}

void frmOPDCharges::setTitles(const QString& text)
{
    lblTitle->setText(text);
    lblSTitle->setText(text);
    setWindowTitle(text);
}

void frmOPDCharges::showPatientType(bool visible) { fraPatientType->setVisible(visible); }

// Changes the visibility only; a tick already set still goes to the report.
void frmOPDCharges::showNewFormat(bool visible) { chkNewFormat->setVisible(visible); }

void frmOPDCharges::print()
{
    // The business-class box that still has the focus is checked first, as its leave would.
    if (focusWidget() == txtClass[0] && txtClass[0]->isEnabled() && !m_classCheck->run())
        return;
    // The controls are read when printReport calls this function, after the check above has
    // passed.
    printReport([this] {
        OPDChargesChoices c;
        c.reportType = reportType();
        c.site = ModVELK::HospitalInfo.ClientName;
        c.start = dtpBeginningDate->date();
        c.end = dtpEndingDate->date();
        c.code = txtAccount[0]->text();
        c.classCode = txtClass[0]->text();
        c.headName = txtCollector[1]->text();
        c.headTitle = sectionHeadTitle();
        // With neither In-Patient nor Out-Patient selected the type is "A", so optPTAll needs no
        // test of its own.
        c.patientType = optInPatient->isChecked() ? QStringLiteral("I") : optOutPatient->isChecked() ? QStringLiteral("O") : QStringLiteral("A");
        c.byBusinessClass = chkBC->isChecked();
        c.newFormat = chkNewFormat->isChecked();
        c.hospitalName = ModVELK::HospitalInfo.Company;
        c.address = ModVELK::HospitalInfo.Address1;
        // The holder is looked up for this report type only, whatever its letter case; for the
        // others the company name and address keep their initial state.
        if (c.reportType.toUpper() == QLatin1String("CHARGES")) {
            const ModVELK::AccountHolder holder = ModVELK::ReadAccountName(c.code);
            c.companyName = holder.company;
            c.companyAddress = holder.address;
        }
        return opdChargesReport(c);
    });
}

} // namespace accounts
