/*
 * Collects a period and options for a report title, then prints either one report or one per day
 * of the period. An opener sets the title, which loads the form, then adjusts the controls and
 * shows it. OK checks the input in a fixed order and asks the catalogue how the title prints.
 * Everything the catalogue learns comes through choices(), which reads the controls afresh at each
 * call, hidden ones included, so the defaults set in the constructor and in formLoad count even
 * for options the user never sees.
 */
#include "reports/period/report_period.h"
#include "reports/period/batch_jobs.h"
#include "reports/period/dialog_parts.h"
#include "app/dialog_report.h"
#include "app/modvelk.h"
#include "controls/date_picker.h"
#include "platform/suite/current_user.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include "reports/period/report_frame.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace period {

namespace {

// Built during static initialisation, so the form's name is tied to its factory without any call
// from elsewhere.
const ui::CatalogEntry catalogEntry(QStringLiteral("frmReportPeriod"), [] { return std::make_unique<frmReportPeriod>(); });

// The left part of the dialog; the scope panel starts beyond it.
constexpr int kLeftWidthTwips = 3975;
// Used twice: as the threshold in setDialogWidth, and for the gap between the two halves, 4140 -
// 3975 = 165 twips, which is 11 pixels at 96 dpi.
constexpr int kPanelLeftTwips = 4140;
constexpr int kHeightTwips = 2700;

controls::DatePicker* newPicker(QWidget* parent, const QString& name)
{
    auto* d = new controls::DatePicker(parent);
    d->setObjectName(name);
    d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

QPushButton* flatButton(QWidget* parent, const QString& caption, const char* name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setFlat(true);
    return b;
}

} // namespace

frmReportPeriod::frmReportPeriod() : ui::Form(QStringLiteral("frmReportPeriod"))
{
    setWindowTitle(QString());
    auto* banner = new ui::TitleBanner(QString(), this);
    Label2[0] = banner->title();
    Label2[1] = banner->shadow();
    Label2[0]->setObjectName(ui::controlName(QStringLiteral("Label2"), 0));
    Label2[1]->setObjectName(ui::controlName(QStringLiteral("Label2"), 1));

    auto* left = new QWidget(this);
    // At least the designed width; a long title widens it rather than being cut.
    left->setMinimumWidth(ui::twipsToPixels(kLeftWidthTwips));
    auto* dates = new QGridLayout;
    const char* labels[3] = {" Start Date", " End Date", " Cutt off"};
    // The index fixes the meaning wherever dtpPeriod is used: 0 is the start, 1 the end, 2 the
    // cut-off.
    for (int i = 0; i < 3; ++i) {
        Label1[i] = new QLabel(QLatin1String(labels[i]), left);
        Label1[i]->setObjectName(ui::controlName(QStringLiteral("Label1"), i));
        dtpPeriod[i] = newPicker(left, ui::controlName(QStringLiteral("dtpPeriod"), i));
        // Without this the form's eventFilter would not see the picker's keys, and Enter would not
        // move on to the next field.
        dtpPeriod[i]->installEventFilter(this);
        dates->addWidget(Label1[i], i, 0);
        dates->addWidget(dtpPeriod[i], i, 1);
    }
    // The cut-off row starts hidden, but its date is still passed on by choices(); formLoad gives
    // it today's date.
    Label1[2]->setVisible(false);
    dtpPeriod[2]->setVisible(false);

    chkCutOff = new QCheckBox(QStringLiteral("W/ Cut-off Date"), left);
    chkCutOff->setObjectName(QStringLiteral("chkCutOff"));

    fraRentals = new QGroupBox(QStringLiteral("Report Type"), left);
    fraRentals->setObjectName(QStringLiteral("fraRentals"));
    auto* rentals = new QHBoxLayout(fraRentals);
    optDetailed = new QRadioButton(QStringLiteral("Detailed"), fraRentals);
    optDetailed->setObjectName(QStringLiteral("optDetailed"));
    optSummary = new QRadioButton(QStringLiteral("Summary"), fraRentals);
    optSummary->setObjectName(QStringLiteral("optSummary"));
    // Detailed is the answer for a title that never shows this frame, because choices() reads the
    // button regardless.
    optDetailed->setChecked(true);
    rentals->addWidget(optDetailed);
    rentals->addWidget(optSummary);
    fraRentals->setVisible(false);

    fraFooter = new QGroupBox(QStringLiteral("Footer"), left);
    fraFooter->setObjectName(QStringLiteral("fraFooter"));
    auto* footer = new QHBoxLayout(fraFooter);
    dtpFooter = newPicker(fraFooter, QStringLiteral("dtpFooter"));
    footer->addWidget(dtpFooter);
    fraFooter->setVisible(false);

    lblAmount = new QLabel(QStringLiteral(" Amount"), left);
    lblAmount->setObjectName(QStringLiteral("lblAmount"));
    // The starting amount also reaches the catalogue while the box is hidden. cmdOK_Click checks
    // the text only for titles that read an amount.
    txtAmount = new QLineEdit(QStringLiteral("5000.00"), left);
    txtAmount->setObjectName(QStringLiteral("txtAmount"));
    lblAmount->setVisible(false);
    txtAmount->setVisible(false);
    dates->addWidget(lblAmount, 3, 0);
    dates->addWidget(txtAmount, 3, 1);

    chkBC = new QCheckBox(QStringLiteral("by Business Class"), left);
    chkBC->setObjectName(QStringLiteral("chkBC"));
    chkBC->setVisible(false);

    cmdOK = flatButton(this, QStringLiteral("&OK    "), "cmdOK");
    cmdCancel = flatButton(this, QStringLiteral("&Cancel"), "cmdCancel");
    setCancelButton(cmdCancel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* leftPage = new QVBoxLayout(left);
    leftPage->setContentsMargins(0, 0, 0, 0);
    leftPage->addWidget(banner);
    leftPage->addLayout(dates);
    leftPage->addWidget(chkCutOff);
    leftPage->addWidget(chkBC);
    leftPage->addWidget(fraRentals);
    leftPage->addWidget(fraFooter);
    leftPage->addStretch();
    leftPage->addLayout(buttons);

    rightPanel = new QWidget(this);
    rightPanel->setObjectName(QStringLiteral("pnlScope"));
    // cmdCancel has to exist by now: it goes into the panel's skip list, so that leaving a code
    // box for Cancel does not start the code check.
    scopePanel = new ScopePanel(rightPanel, {cmdCancel});
    chkWithProf = new QCheckBox(QStringLiteral("With Prof. Fee"), rightPanel);
    chkWithProf->setObjectName(QStringLiteral("chkWithProf"));
    auto* rightPage = new QVBoxLayout(rightPanel);
    rightPage->setContentsMargins(0, 0, 0, 0);
    rightPage->addWidget(scopePanel);
    rightPage->addWidget(chkWithProf);
    rightPage->addStretch();
    // Stays out of view until setDialogWidth asks for it. Its scope and codes are read by
    // choices() all the same.
    rightPanel->setVisible(false);

    auto* page = new QHBoxLayout(this);
    page->addWidget(left);
    page->addSpacing(ui::twipsToPixels(kPanelLeftTwips - kLeftWidthTwips));
    page->addWidget(rightPanel);
    // The window tracks its size hint, so showing or hiding the right panel widens or narrows the
    // dialog without any resize call.
    page->setSizeConstraint(QLayout::SetFixedSize);

    // The keyboard walks the period, the options, the scope panel, then OK and Cancel.
    setTabOrder(chkWithProf, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmReportPeriod::formLoad()
{
    const QDate today = ui::now().date();
    // All the pickers start on the same day, so an untouched dialog covers just today.
    for (controls::DatePicker* p : dtpPeriod)
        p->setDate(today);
    dtpFooter->setDate(today);
    Q_UNUSED(kHeightTwips);
}

void frmReportPeriod::setReportType(const QString& title)
{
    // Loading first lets formLoad put its dates in place before the opener's adjustments, which
    // come after the title, so it cannot overwrite them.
    load();
    m_reportType = title;
    Label2[0]->setText(title);
    Label2[1]->setText(title);
    // Exact case: the same title in capitals runs its report without the cut-off layout offered.
    if (titleOffersCutOff(title)) {
        chkCutOff->setVisible(true);
        chkCutOff->setChecked(true);
    } else {
        chkCutOff->setVisible(false);
    }
}

void frmReportPeriod::setDialogWidth(int twips)
{
    load();
    // The width is only compared, never applied: 4140 keeps the panel hidden and 4141 shows it,
    // after which the layout sets the real size.
    rightPanel->setVisible(twips > kPanelLeftTwips);
}

PeriodChoices frmReportPeriod::choices() const
{
    // Takes a fresh snapshot at each call and keeps nothing between calls, so a caller that runs
    // this several times sees changes made in the boxes meanwhile.
    PeriodChoices c;
    c.reportType = m_reportType;
    c.site = ModVELK::HospitalInfo.ClientName;
    c.start = dtpPeriod[0]->date();
    c.end = dtpPeriod[1]->date();
    c.cutOff = dtpPeriod[2]->date();
    c.scope = scopePanel->scope();
    c.companyCode = scopePanel->txtAccount[0]->text();
    c.classCode = scopePanel->txtAccount[3]->text();
    c.withProfFee = chkWithProf->isChecked();
    c.byBusinessClass = chkBC->isChecked();
    c.cutOffLayout = chkCutOff->isChecked();
    c.detailed = optDetailed->isChecked();
    // Text that is no number becomes a zero amount here. cmdOK_Click has already refused such text
    // for the titles that use the amount, so for the others the zero has no bearing.
    c.amount = readAmount(txtAmount->text()).value_or(db::Currency());
    c.footer = dtpFooter->date();
    c.hospitalName = ModVELK::HospitalInfo.Company;
    c.hospitalAddress = ModVELK::HospitalInfo.Address1;
    c.hospitalTin = ModVELK::HospitalInfo.TinNo;
    c.hospitalContact = ModVELK::HospitalInfo.ContactNo;
    c.financeOfficer = ModVELK::HospitalInfo.FinanceOfficer;
    // With nobody logged on, the name and code keep their default values and the report is still
    // chosen.
    if (ModVELK::CurrentUser) {
        c.userName = ModVELK::CurrentUser->employeename();
        c.userCode = ModVELK::CurrentUser->employeecode();
    }
    return c;
}

void frmReportPeriod::cmdOK_Click()
{
    // Comes before the other checks, so a batch title gets this refusal even when its dates are
    // reversed or its amount is unreadable. The message is built from the title and the dates as
    // they stand.
    if (titleIsBatchJob(m_reportType)) {
        ui::msgBox(batchJobRefusal(m_reportType, dtpPeriod[0]->date(), dtpPeriod[1]->date()), ui::Exclamation);
        dtpPeriod[0]->setFocus();
        return;
    }
    // A true result means the period was refused, so nothing is printed and the dialog stays open
    // for a correction.
    if (app::refuseReversedPeriod(dtpPeriod[0], dtpPeriod[1]))
        return;
    // An amount that is no number would list every account from nought up.
    if (titleReadsAmount(m_reportType) && !readAmount(txtAmount->text())) {
        ui::msgBox(QStringLiteral("Invalid number!"), ui::Exclamation);
        txtAmount->setFocus();
        txtAmount->selectAll();
        return;
    }
    // This first periodReport call only finds out whether the title walks the days; its result is
    // then dropped. walkDays is given the choices, because it picks a report for each day, while
    // printReport is given a function returning the finished report, so that the picking happens
    // inside its own frame of hourglass and error handling.
    if (periodReport(choices()).walk != Walk::None)
        walkDays(this, [this] { return choices(); });
    else
        printReport(this, [this] { return periodReport(choices()); });
}

void frmReportPeriod::cmdCancel_Click() { unload(); }

// Sees the events of the three period pickers, on which the constructor installed it. dtpFooter
// has no filter, so Enter there keeps its usual effect.
bool frmReportPeriod::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in a period picker moves on, as Tab does.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter, so both are
        // tested.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter)
            && (watched == dtpPeriod[0] || watched == dtpPeriod[1] || watched == dtpPeriod[2])) {
            focusNextChild();
            // True ends the event here: the picker does not get the key as well. Everything else
            // goes on to the base class.
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void openReportPeriod(const QString& title, const std::function<void(frmReportPeriod&)>& adjust, bool modal)
{
    presentDialog<frmReportPeriod>(title, adjust, modal);
}

} // namespace period
