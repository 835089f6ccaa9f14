/*
 * Runs the disbursement desk's single window in its numbered modes. OpenDisbursement has
 * presentMode put the controls back to their first state and apply the mode's settings, then shows
 * the window; the mode number later decides what the view buttons do. Report views and final
 * postings read the controls afresh through options(), and the work itself is done by the report,
 * export and posting functions. Three pieces of state tie the handlers together: m_design holds
 * the controls' first state, m_listedPeriod the dates each list was generated for, and m_completed
 * whether the last posting went through.
 */
#include "doctors/disbursement_window.h"
#include "app/commands.h"
#include "app/database_error.h"
#include "app/direct_prints.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "controls/ctl_grid.h"
#include "controls/date_picker.h"
#include "doctors/disbursement_exports.h"
#include "doctors/disbursement_modes.h"
#include "doctors/disbursement_posting.h"
#include "platform/db/error.h"
#include "platform/suite/code_search.h"
#include "platform/suite/current_user.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QHeaderView>
#include <QVBoxLayout>

namespace doctors {

namespace {

// The object name is more than a label: rememberDesign and presentMode find controls by it, so a
// control renamed here must be renamed in the modes' settings too.
template <class T> T* named(T* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

// Qt makes radio buttons of one parent exclude each other, so the parent passed here decides the
// group, not the layout.
QRadioButton* option(QWidget* parent, QLayout* layout, const QString& name, const char* caption)
{
    auto* b = named(new QRadioButton(QLatin1String(caption), parent), name);
    layout->addWidget(b);
    return b;
}

QGroupBox* frame(QWidget* parent, const char* name, const char* caption)
{
    return named(new QGroupBox(QLatin1String(caption), parent), QLatin1String(name));
}

QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = named(new QPushButton(QLatin1String(caption), parent), QLatin1String(name));
    // In a dialog, Enter would press an auto-default button; in this window Enter in a field looks
    // the doctor up or moves to the next control.
    b->setAutoDefault(false);
    return b;
}

// Neither button checked counts as both copies, which is why the "ALL" button is not passed.
CopyChoice copyOf(const QRadioButton* local, const QRadioButton* bank)
{
    if (local->isChecked())
        return CopyChoice::Local;
    if (bank->isChecked())
        return CopyChoice::Bank;
    return CopyChoice::All;
}

// The lists' last figure.
constexpr int kNetAmountColumn = 11;

// None is what remains when neither button is checked, so the "None" button is never asked.
GroupChoice groupOf(const QRadioButton* byDay, const QRadioButton* byWTax)
{
    if (byDay->isChecked())
        return GroupChoice::ByDay;
    if (byWTax->isChecked())
        return GroupChoice::ByWTax;
    return GroupChoice::None;
}

} // namespace

// The pickers are made where they are laid out, so that Tab walks each tab in the order it reads.
controls::DatePicker* frmPerDoctorPerOR::makeDate(int index, QWidget* parent)
{
    // The index fixes the picker's role: 0 and 1 are the detailed tab's period, 2 and 3 the card
    // list's, 4 and 5 the check list's, and 6 the remittance date. The reading code uses these
    // numbers directly.
    auto* d = named(new controls::DatePicker(parent), ui::controlName(QStringLiteral("dtpReportDate"), index));
    d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    d->setCalendarPopup(true);
    // Lets eventFilter turn Enter into Tab while the picker has the focus.
    d->installEventFilter(this);
    // formLoad sets a date on every entry of this array, so each picker must have been made before
    // it runs.
    dtpReportDate[size_t(index)] = d;
    return d;
}

// Builds the controls of all modes at once; a mode later only changes their state. The steps
// depend on each other: the tab order needs the controls of all three pages, and rememberDesign
// needs every control that a mode can name.
frmPerDoctorPerOR::frmPerDoctorPerOR() : ui::Form(QStringLiteral("frmPerDoctorPerOR"))
{
    // The window has no title text of its own: it bears the program's name (ui::Form).
    SSTab1 = named(new QTabWidget(this), QStringLiteral("SSTab1"));
    const char* const tabs[3] = {"DETAILED", "Card", "Check"};
    QWidget* pages[3];
    for (int i = 0; i < 3; ++i) {
        pages[i] = named(new QWidget(SSTab1), QStringLiteral("SSTab1Page%1").arg(i));
        SSTab1->addTab(pages[i], QLatin1String(tabs[i]));
    }
    buildDetailedTab(pages[0]);
    buildListTab(pages[1], FeeList::Card);
    buildListTab(pages[2], FeeList::Check);
    buildHiddenFrames(pages[0]);

    // Tab walks each tab as it reads, left to right and down, the buttons last.
    const std::vector<std::vector<QWidget*>> chains = {
        {optInPatient, optOutPatient, optCash, optAR, dtpReportDate[0], dtpReportDate[1], optReportOption[2], optReportOption[3],
         txtDoctorID, optAll, optBank, optLocal, optCashNone, optGroupDate, optGroupWTax, optDetailed, optSummary, optCC,
         optCard, optCheck, chkCheck, dtpReportDate[6], cmdUpdate, cmdView, cmdPost, cmdCancel},
        {optInPatientCard, OptOutPatientCard, dtpReportDate[2], dtpReportDate[3], optCardAll, optCardBank, optCardLocal, Option1,
         optCardDate, optCardWTax, cmdGenerate, ctlCard, cmdOption3, cmdViewCard, cmdCardPost},
        {optInPatientCheck, optOutPatientCheck, dtpReportDate[4], dtpReportDate[5], optAllCheck, optBankCheck, optLocalCheck,
         Option2, optCheckDate, optCheckWTax, cmdGenerateCheck, ctlCheck, cmdExcude, cmdCheckView, cmdPostCheck}};
    // Links each control to the one before it within its own tab; the three chains are not joined
    // here.
    for (const auto& chain : chains)
        for (size_t i = 1; i < chain.size(); ++i)
            QWidget::setTabOrder(chain[i - 1], chain[i]);

    auto* page = new QVBoxLayout(this);
    page->addWidget(SSTab1);
    resize(1180, 640);
    // Must come after the last control is built and hidden and before any mode is applied, or a
    // mode's changes would be stored as the design.
    rememberDesign();

    connect(cmdView, &QPushButton::clicked, this, [this] { cmdView_Click(); });
    connect(cmdPost, &QPushButton::clicked, this, [this] { cmdPost_Click(); });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdGenerate, &QPushButton::clicked, this, [this] { cmdGenerate_Click(); });
    connect(cmdGenerateCheck, &QPushButton::clicked, this, [this] { cmdGenerateCheck_Click(); });
    connect(cmdOption3, &QPushButton::clicked, this, [this] { cmdOption3_Click(); });
    connect(cmdExcude, &QPushButton::clicked, this, [this] { cmdExcude_Click(); });
    connect(cmdViewCard, &QPushButton::clicked, this, [this] { cmdViewCard_Click(); });
    connect(cmdCheckView, &QPushButton::clicked, this, [this] { cmdCheckView_Click(); });
    connect(cmdCardPost, &QPushButton::clicked, this, [this] { cmdCardPost_Click(); });
    connect(cmdPostCheck, &QPushButton::clicked, this, [this] { cmdPostCheck_Click(); });
    // clicked does not fire on setChecked, so a patient type that presentMode selects does not run
    // optPatient_Click and the mode's own settings stand as applied.
    for (QRadioButton* o : {optInPatient, optOutPatient, optCash, optAR})
        connect(o, &QRadioButton::clicked, this, [this] { optPatient_Click(); });
    // Choosing all doctors empties the code because cmdPost_Click passes on whatever code the box
    // holds, and an empty one means all doctors.
    connect(optReportOption[2], &QRadioButton::clicked, this, [this] {
        txtDoctorID->clear();
        txtDoctorName->clear();
    });
    // The shift box follows "Specific Shift"; it is built disabled because "All Shifts" is the
    // first choice.
    connect(optShift[1], &QRadioButton::toggled, cmbShift, &QComboBox::setEnabled);
    // A name left beside a changed code would belong to somebody else, so any edit of the code
    // clears it.
    connect(txtCollectorID, &QLineEdit::textChanged, txtCollectorName, &QLineEdit::clear);
    txtDoctorID->installEventFilter(this);
}

// Gives the catalog the window's name and a function that builds it; the window is made only when
// that function is called.
const ui::CatalogEntry frmPerDoctorPerOREntry(QStringLiteral("frmPerDoctorPerOR"),
                                              [] { return std::make_unique<frmPerDoctorPerOR>(); });

// Puts the controls of every mode on one page. Those that only some modes use end up hidden, and
// the settings of a mode bring them back. Each control's object name must stay equal to the name
// those settings use.
void frmPerDoctorPerOR::buildDetailedTab(QWidget* page)
{
    Frame6 = frame(page, "Frame6", "");
    auto* patient = new QHBoxLayout(Frame6);
    optInPatient = option(Frame6, patient, QStringLiteral("optInPatient"), "In - Patient");
    optOutPatient = option(Frame6, patient, QStringLiteral("optOutPatient"), "Out - Patient");
    optCash = option(Frame6, patient, QStringLiteral("optCash"), "Cash Patient");
    optAR = option(Frame6, patient, QStringLiteral("optAR"), "AR Patient");
    optInPatient->setChecked(true);

    Label1 = named(new QLabel(QStringLiteral("Report Date:"), page), QStringLiteral("Label1"));
    Label2 = named(new QLabel(QStringLiteral("to"), page), QStringLiteral("Label2"));
    makeDate(0, page);
    makeDate(1, page);
    auto* dates = new QHBoxLayout;
    dates->addWidget(Label1);
    dates->addWidget(dtpReportDate[0]);
    dates->addWidget(Label2);
    dates->addWidget(dtpReportDate[1]);
    dates->addStretch();

    Frame3 = frame(page, "Frame3", "Report Options");
    auto* options = new QGridLayout(Frame3);
    // The doctor choice sits in a panel of its own: the copy options' frame lies inside the same
    // frame, and Qt would count radio buttons of a frame within a frame as one group when it
    // decides which of them Tab may reach.
    auto* doctorChoice = new QWidget(Frame3);
    auto* doctors = new QHBoxLayout(doctorChoice);
    doctors->setContentsMargins(0, 0, 0, 0);
    optReportOption[2] = option(doctorChoice, doctors, ui::controlName(QStringLiteral("optReportOption"), 2), "All Doctors");
    optReportOption[3] = option(doctorChoice, doctors, ui::controlName(QStringLiteral("optReportOption"), 3), "Per Doctor");
    optReportOption[2]->setChecked(true);
    doctors->addStretch();
    txtDoctorID = named(new QLineEdit(Frame3), QStringLiteral("txtDoctorID"));
    txtDoctorName = named(new QLineEdit(Frame3), QStringLiteral("txtDoctorName"));
    // The name comes only from lookUpDoctor, so the box takes neither typing nor the focus.
    txtDoctorName->setReadOnly(true);
    txtDoctorName->setFocusPolicy(Qt::NoFocus);
    Frame4 = frame(Frame3, "Frame4", "");
    auto* copies = new QHBoxLayout(Frame4);
    optAll = option(Frame4, copies, QStringLiteral("optAll"), "ALL");
    optBank = option(Frame4, copies, QStringLiteral("optBank"), "BANK COPY");
    optLocal = option(Frame4, copies, QStringLiteral("optLocal"), "LOCAL COPY");
    optAll->setChecked(true);
    options->addWidget(doctorChoice, 0, 0, 1, 2);
    options->addWidget(txtDoctorID, 1, 0);
    options->addWidget(txtDoctorName, 1, 1);
    options->setColumnStretch(1, 3);
    options->addWidget(Frame4, 2, 0, 1, 2);

    fraGroupType = frame(page, "fraGroupType", "Group Type");
    auto* group = new QHBoxLayout(fraGroupType);
    optCashNone = option(fraGroupType, group, QStringLiteral("optCashNone"), "None");
    optGroupDate = option(fraGroupType, group, QStringLiteral("optGroupDate"), "by Day");
    optGroupWTax = option(fraGroupType, group, QStringLiteral("optGroupWTax"), "by WTax");
    optCashNone->setChecked(true);
    fraReportType = frame(page, "fraReportType", "Report Type");
    auto* type = new QHBoxLayout(fraReportType);
    optDetailed = option(fraReportType, type, QStringLiteral("optDetailed"), "Detailed");
    optSummary = option(fraReportType, type, QStringLiteral("optSummary"), "Summary");
    optSummary->setChecked(true);
    fraTransType = frame(page, "fraTransType", "Transaction Type");
    auto* trans = new QHBoxLayout(fraTransType);
    optCC = option(fraTransType, trans, QStringLiteral("optCC"), "Cash");
    optCard = option(fraTransType, trans, QStringLiteral("optCard"), "Card");
    optCheck = option(fraTransType, trans, QStringLiteral("optCheck"), "Check");
    optCC->setChecked(true);
    chkCheck = named(new QCheckBox(QStringLiteral("Check Transaction"), page), QStringLiteral("chkCheck"));
    Frame10 = frame(page, "Frame10", "");
    auto* remittance = new QHBoxLayout(Frame10);
    Label7 = named(new QLabel(QStringLiteral("Remittance Date"), Frame10), QStringLiteral("Label7"));
    makeDate(6, Frame10);
    cmdUpdate = button(Frame10, "cmdUpdate", "&Update");
    remittance->addWidget(Label7);
    remittance->addWidget(dtpReportDate[6]);
    remittance->addWidget(cmdUpdate);
    remittance->addStretch();
    // Hidden here, before rememberDesign runs, so that hidden counts as their design state and
    // restoreDesign hides them again after a mode that showed them.
    for (QWidget* w : {static_cast<QWidget*>(fraGroupType), static_cast<QWidget*>(fraReportType),
                       static_cast<QWidget*>(fraTransType), static_cast<QWidget*>(chkCheck), static_cast<QWidget*>(Frame10)})
        w->hide();

    cmdView = button(page, "cmdView", "&View Report");
    cmdPost = button(page, "cmdPost", "&Post Final Report");
    cmdCancel = button(page, "cmdCancel", "&Cancel");
    Label3[2] = named(new QLabel(QStringLiteral("Reminder: Be sure to post the final doctor's disbursement for accounting") +
                                     QString(30, QLatin1Char(' ')) + QStringLiteral("purposes."),
                                 page),
                      ui::controlName(QStringLiteral("Label3"), 2));
    Label3[2]->setWordWrap(true);

    auto* left = new QVBoxLayout;
    left->addWidget(Frame6);
    left->addLayout(dates);
    left->addWidget(Frame3);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(fraGroupType);
    right->addWidget(fraReportType);
    right->addWidget(fraTransType);
    right->addWidget(chkCheck);
    right->addWidget(Frame10);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left, 3);
    top->addLayout(right, 2);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(cmdView);
    bar->addWidget(cmdPost);
    bar->addWidget(cmdCancel);
    auto* v = new QVBoxLayout(page);
    v->addLayout(top, 1);
    v->addWidget(Label3[2]);
    v->addLayout(bar);
}

// The card and check tabs share one layout, built here through local pointers and handed to the
// tab's own members at the end. What differs is the object names, the captions, the date indexes
// and a few extra controls.
void frmPerDoctorPerOR::buildListTab(QWidget* page, FeeList list)
{
    const bool card = list == FeeList::Card;
    QGroupBox* patientFrame = frame(page, card ? "Frame7" : "Frame8", "");
    auto* patient = new QHBoxLayout(patientFrame);
    QRadioButton* in = option(patientFrame, patient, card ? QStringLiteral("optInPatientCard") : QStringLiteral("optInPatientCheck"),
                              "In - Patient");
    QRadioButton* out = option(patientFrame, patient,
                               card ? QStringLiteral("OptOutPatientCard") : QStringLiteral("optOutPatientCheck"), "Out - Patient");
    in->setChecked(true);
    // The lists are in-patient lists: nothing offers the out-patients' list.
    out->setEnabled(false);

    auto* dateLabel = named(new QLabel(QStringLiteral("Report Date:"), page),
                            card ? ui::controlName(QStringLiteral("Label3"), 0) : QStringLiteral("Label6"));
    auto* toLabel = named(new QLabel(QStringLiteral("to"), page), card ? QStringLiteral("Label5") : QStringLiteral("Label4"));
    // The card tab gets pickers 2 and 3, the check tab 4 and 5; refresh and postListed use the
    // same pairs.
    const int first = card ? 2 : 4;
    makeDate(first, page);
    makeDate(first + 1, page);
    auto* dates = new QHBoxLayout;
    dates->addWidget(dateLabel);
    dates->addWidget(dtpReportDate[size_t(first)]);
    dates->addWidget(toLabel);
    dates->addWidget(dtpReportDate[size_t(first + 1)]);
    dates->addStretch();

    QGroupBox* copyFrame = frame(page, card ? "Frame9" : "Frame5", "");
    auto* copies = new QHBoxLayout(copyFrame);
    QRadioButton* all = option(copyFrame, copies, card ? QStringLiteral("optCardAll") : QStringLiteral("optAllCheck"), "ALL");
    QRadioButton* bank = option(copyFrame, copies, card ? QStringLiteral("optCardBank") : QStringLiteral("optBankCheck"), "BANK COPY");
    QRadioButton* local =
        option(copyFrame, copies, card ? QStringLiteral("optCardLocal") : QStringLiteral("optLocalCheck"), "LOCAL COPY");
    all->setChecked(true);

    QGroupBox* groupFrame = frame(page, card ? "fraCard" : "fraCheck", "Group Type");
    auto* group = new QHBoxLayout(groupFrame);
    QRadioButton* none = option(groupFrame, group, card ? QStringLiteral("Option1") : QStringLiteral("Option2"), "None");
    QRadioButton* byDay = option(groupFrame, group, card ? QStringLiteral("optCardDate") : QStringLiteral("optCheckDate"), "by Day");
    QRadioButton* byWTax = option(groupFrame, group, card ? QStringLiteral("optCardWTax") : QStringLiteral("optCheckWTax"), "by WTax");
    none->setChecked(true);
    groupFrame->hide();

    QPushButton* generate = button(page, card ? "cmdGenerate" : "cmdGenerateCheck", "Generate");
    auto* grid = named(new ctlGrid(page), card ? QStringLiteral("ctlCard") : QStringLiteral("ctlCheck"));
    // Row 0 holds the headings and row 1 is one blank line, the same shape that Clear_Values
    // leaves.
    grid->SetRows(2);
    QPushButton* exclude = button(page, card ? "cmdOption3" : "cmdExcude", "&Exclude Row");
    QPushButton* view = button(page, card ? "cmdViewCard" : "cmdCheckView", "&View Posted Transaction");
    QPushButton* post = button(page, card ? "cmdCardPost" : "cmdPostCheck",
                               card ? "&Post Card Transaction" : "&Post Check Transaction");

    auto* head = new QHBoxLayout;
    head->addWidget(patientFrame);
    head->addLayout(dates);
    head->addWidget(copyFrame);
    head->addWidget(groupFrame);
    head->addWidget(generate);
    head->addStretch();
    auto* bar = new QHBoxLayout;
    bar->addWidget(exclude);
    bar->addStretch();
    bar->addWidget(view);
    bar->addWidget(post);
    auto* v = new QVBoxLayout(page);
    v->addLayout(head);
    v->addWidget(grid, 1);
    v->addLayout(bar);

    // The other methods reach these controls through the members, so a control added above and
    // needed later must be stored in both branches.
    if (card) {
        Frame7 = patientFrame;
        optInPatientCard = in;
        OptOutPatientCard = out;
        Label5 = toLabel;
        Label3[0] = dateLabel;
        Frame9 = copyFrame;
        optCardAll = all;
        optCardBank = bank;
        optCardLocal = local;
        fraCard = groupFrame;
        Option1 = none;
        optCardDate = byDay;
        optCardWTax = byWTax;
        cmdGenerate = generate;
        ctlCard = grid;
        cmdOption3 = exclude;
        cmdViewCard = view;
        cmdCardPost = post;
        Label3[1] = named(new QLabel(QStringLiteral("Reminder: Be sure to post the final doctor's fee for accounting purposes. "
                                                    "Both Local and Bank Copy will be automatically saved upon posting the card "
                                                    "transactions."),
                                     page),
                          ui::controlName(QStringLiteral("Label3"), 1));
        Label3[1]->setWordWrap(true);
        v->addWidget(Label3[1]);
    } else {
        Frame8 = patientFrame;
        optInPatientCheck = in;
        optOutPatientCheck = out;
        Label6 = dateLabel;
        Label4 = toLabel;
        Frame5 = copyFrame;
        optAllCheck = all;
        optBankCheck = bank;
        optLocalCheck = local;
        fraCheck = groupFrame;
        Option2 = none;
        optCheckDate = byDay;
        optCheckWTax = byWTax;
        cmdGenerateCheck = generate;
        ctlCheck = grid;
        cmdExcude = exclude;
        cmdCheckView = view;
        cmdPostCheck = post;
        // Nothing reads it.
        chkDateCheck = named(new QCheckBox(QStringLiteral("Group by Check Date"), page), QStringLiteral("chkDateCheck"));
        chkDateCheck->hide();
    }
}

void frmPerDoctorPerOR::buildHiddenFrames(QWidget* page)
{
    // The encoder, shift and tax criteria of an older desk lie outside the window and are never
    // shown; only "With Tax" is read, by the report views.
    Frame1 = frame(page, "Frame1", "Report Options");
    auto* f1 = new QHBoxLayout(Frame1);
    optReportOption[0] = option(Frame1, f1, ui::controlName(QStringLiteral("optReportOption"), 0), "All Encoders");
    optReportOption[1] = option(Frame1, f1, ui::controlName(QStringLiteral("optReportOption"), 1), "Per Encoder");
    optReportOption[1]->setChecked(true);
    txtCollectorID = named(new QLineEdit(Frame1), QStringLiteral("txtCollectorID"));
    txtCollectorName = named(new QLineEdit(Frame1), QStringLiteral("txtCollectorName"));
    f1->addWidget(txtCollectorID);
    f1->addWidget(txtCollectorName);
    Frame2 = frame(page, "Frame2", "Shift");
    auto* f2 = new QHBoxLayout(Frame2);
    optShift[0] = option(Frame2, f2, ui::controlName(QStringLiteral("optShift"), 0), "All Shifts");
    optShift[1] = option(Frame2, f2, ui::controlName(QStringLiteral("optShift"), 1), "Specific Shift");
    optShift[0]->setChecked(true);
    cmbShift = named(new QComboBox(Frame2), QStringLiteral("cmbShift"));
    cmbShift->setEnabled(false);
    f2->addWidget(cmbShift);
    fraCriteria = frame(page, "fraCriteria", "Report Criteria");
    auto* f3 = new QHBoxLayout(fraCriteria);
    optOptions[0] = option(fraCriteria, f3, ui::controlName(QStringLiteral("optOptions"), 0), "With Tax");
    optOptions[1] = option(fraCriteria, f3, ui::controlName(QStringLiteral("optOptions"), 1), "Without Tax");
    // options() reads this button, so the reports get the tax code "W" as long as it stays
    // checked.
    optOptions[0]->setChecked(true);
    fraCriteria->setEnabled(false);
    for (QGroupBox* f : {Frame1, Frame2, fraCriteria})
        f->hide();
}

// Records, for every control that any mode names, whether it is hidden, whether it is disabled and
// its caption. Going through the settings of all modes, not just one, lets restoreDesign undo
// whichever mode ran before.
void frmPerDoctorPerOR::rememberDesign()
{
    for (const DisbursementMode& m : disbursementModes())
        for (const ModeSetting& s : m.settings) {
            // A setting that acts on the tabs rather than on one control, such as
            // HideCardAndCheckTabs, may carry no name.
            if (s.control.isEmpty())
                continue;
            auto* w = findChild<QWidget*>(s.control);
            // A name that matches nothing stops the window while it is being built. presentMode
            // relies on this: it uses the result of the same search without testing it.
            if (!w)
                throw std::logic_error(("frmPerDoctorPerOR: the modes name a control it lacks: " + s.control).toStdString());
            auto* b = qobject_cast<QAbstractButton*>(w);
            // isHidden and WA_ForceDisabled tell what was set on the control itself. isVisible
            // would be false for everything while the window is not yet shown, and isEnabled would
            // also report a parent's state. A control named by several settings is stored once, as
            // emplace keeps the first entry.
            m_design.emplace(w, Design{w->isHidden(), w->testAttribute(Qt::WA_ForceDisabled), b ? b->text() : QString()});
        }
}

// Without this, modes would add up on a reused window: a button hidden by one mode would stay
// hidden in the next. Only visibility, enabling and captions are put back; checked buttons, dates
// and typed text stay as they are.
void frmPerDoctorPerOR::restoreDesign()
{
    for (const auto& [w, d] : m_design) {
        w->setHidden(d.hidden);
        w->setEnabled(!d.disabled);
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setText(d.caption);
    }
    // The tabs are not controls with a name in m_design, so their visibility is restored by hand.
    SSTab1->setTabVisible(1, true);
    SSTab1->setTabVisible(2, true);
}

// Puts the window into a mode, before it is shown. The order is fixed: restore the design, store
// the mode number, apply the settings, and only then run the two steps that read the controls as
// the settings left them.
void frmPerDoctorPerOR::presentMode(std::int16_t mode)
{
    load();
    restoreDesign();
    setReportType(mode);
    const DisbursementMode* m = disbursementMode(mode);
    // An unknown mode leaves the window in its plain design, with the lists and dates untouched.
    if (!m)
        return;
    for (const ModeSetting& s : m->settings) {
        // Dealt with before the search below, because this setting has no control to find.
        if (s.what == ModeSetting::HideCardAndCheckTabs) {
            SSTab1->setTabVisible(1, false);
            SSTab1->setTabVisible(2, false);
            continue;
        }
        // Cannot be null for a name in the modes' table, since rememberDesign has already looked
        // each one up. Select and Caption must name a button, as their casts are not checked.
        auto* w = findChild<QWidget*>(s.control);
        switch (s.what) {
        case ModeSetting::Show: w->show(); break;
        case ModeSetting::Hide: w->hide(); break;
        case ModeSetting::Disable: w->setEnabled(false); break;
        case ModeSetting::Select: static_cast<QAbstractButton*>(w)->setChecked(true); break;
        case ModeSetting::Caption: static_cast<QAbstractButton*>(w)->setText(s.caption); break;
        case ModeSetting::HideCardAndCheckTabs: break;
        }
    }
    // Has to follow the settings, because it looks at whether they left the "Generate" buttons
    // enabled.
    dropListsItCannotGenerate();
    // Also after the settings: the posted period is searched for the patient type they may have
    // selected.
    if (mode == 3 || mode == 4)
        openOnLastPostedPeriods();
}

void frmPerDoctorPerOR::openOnLastPostedPeriods()
{
    // The bank's copies read what was posted: each tab opens on the period last posted for it,
    // not on today, which no posting's lines fall in.
    const PatientChoice patient = options().patient;
    // Each tab goes with the index of its first date picker; the second is the next one, so Card
    // fills pickers 2 and 3.
    const std::pair<ExportTab, int> tabs[] = {{ExportTab::Detailed, 0}, {ExportTab::Card, 2}, {ExportTab::Check, 4}};
    try {
        for (const auto& [tab, first] : tabs) {
            // The kind and letter are worked out per tab, so the three tabs can open on three
            // different periods.
            const auto [kind, letter] = postedKind(tab, patient);
            // When nothing was posted for a tab, its two pickers keep the dates they had.
            if (const auto p = lastPostedPeriod(*ModVELK::CurrentUser->SQLCONNECTION(), kind, letter)) {
                dtpReportDate[size_t(first)]->setDate(p->start);
                dtpReportDate[size_t(first + 1)]->setDate(p->end);
            }
        }
    } catch (const db::Error& e) {
        // A failure ends the loop: tabs already read keep their posted period, the rest keep their
        // earlier dates, and the window still opens.
        app::reportDatabaseError(QStringLiteral("The periods posted could not be read."), e, QString(), u"doctors");
    }
}

void frmPerDoctorPerOR::dropListsItCannotGenerate()
{
    // The bank's file and the supporting copy read the posted lines, and these modes cannot
    // generate a list: rows left from another mode (the unposted line a posting left) would
    // stand beside a file that does not hold them.
    if (cmdGenerate->isEnabled() || cmdGenerateCheck->isEnabled())
        return;
    Clear_Values();
    // Two invalid dates mean that no list has been generated, and postListed then skips its
    // comparison of periods.
    m_listedPeriod = {};
}

// Gives every picker, the remittance date included, the workstation's current date, and lays out
// both empty lists. The grids need their columns before widenToShowNetAmount, which measures them.
void frmPerDoctorPerOR::formLoad()
{
    const QDate today = ui::now().date();
    for (auto* d : dtpReportDate)
        d->setDate(today);
    SSTab1->setCurrentIndex(0);
    InitCashGrid();
    InitCheckGrid();
    widenToShowNetAmount();
}

void frmPerDoctorPerOR::widenToShowNetAmount()
{
    // The designed widths put the lists' last figure, "Net Amount", past the window's right
    // edge: the window takes the width of the columns up to it, with the grid's and the page's
    // frames. A laptop's screen holds that much; the columns after it scroll.
    const auto* view = ctlCard->findChild<QTableWidget*>(QStringLiteral("grdGrid"));
    // Column 11 of the list is therefore section 10 of the table underneath.
    const int netAmount = kNetAmountColumn - 1; // the grid's column 0 is its row header
    const QHeaderView* columns = view->horizontalHeader();
    // Position plus size is the right edge of the column: one that starts at 900 and is 90 wide
    // needs 990. The row header, both frame edges and room for a vertical scroll bar come on top.
    int needed = columns->sectionPosition(netAmount) + columns->sectionSize(netAmount) + (view->verticalHeader()->isHidden() ? 0 : view->verticalHeader()->width()) +
        2 * view->frameWidth() + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The grid sits inside two layouts, the window's and the card page's, and the side margins of
    // both take width from it. Only the card list is measured.
    for (const QLayout* l : {layout(), SSTab1->widget(1)->layout()}) {
        const QMargins m = l->contentsMargins();
        needed += m.left() + m.right();
    }
    // Covers the frame of the tab widget on both sides, with 8 pixels to spare.
    needed += 2 * SSTab1->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8;
    // The window is only ever widened here, never narrowed, and its height stays.
    if (needed > width())
        resize(needed, height());
}

// Gives Enter a meaning of its own in the doctor's code and in the date pickers. Returning true
// stops the key there; any other key or event goes on to the base class.
bool frmPerDoctorPerOR::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && watched == txtDoctorID) {
            lookUpDoctor();
            return true;
        }
        if (enter && dynamic_cast<controls::DatePicker*>(watched)) {
            // The Tab is sent through this same filter and passes, as it is not Enter. sendEvent
            // delivers it before returning, so an event on the stack is enough.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(watched, &tab);
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void frmPerDoctorPerOR::keyPressEvent(QKeyEvent* e)
{
    // Escape used to press the Check tab's "Generate", which emptied both lists and lost the
    // rows the user had excluded; it does nothing here. Posting a local copy shows no lists:
    // there Escape is "&Cancel", as in any other window.
    if (e->key() == Qt::Key_Escape && m_reportType != 8) {
        // Accepting the event keeps Escape from reaching the base class or a parent, where it
        // could still act.
        e->accept();
        return;
    }
    ui::Form::keyPressEvent(e);
}

// Sets headings, widths and locks from one column table per list. refresh and Clear_Values count
// columns by the same constant, so table and constant must change together.
void frmPerDoctorPerOR::initGrid(ctlGrid& grid, FeeList list)
{
    const auto columns = feeListColumns(list);
    grid.SetCols(kFeeListColumns);
    for (int c = 0; c < kFeeListColumns; ++c) {
        grid.SetColWidth(c, columns[size_t(c)].width);
        grid.SetText(0, c, QLatin1String(columns[size_t(c)].header));
        // Data columns are locked so that the figures shown are those that were read. Column 0 is
        // left out because it is the row header.
        if (c > 0)
            grid.SetColumnLock(c, true);
    }
    // Comes last, since it needs the heading texts and the planned widths in place.
    grid.WidenToHeadings();
}

void frmPerDoctorPerOR::InitCashGrid() { initGrid(*ctlCard, FeeList::Card); }

void frmPerDoctorPerOR::InitCheckGrid() { initGrid(*ctlCheck, FeeList::Check); }

// Empties both lists down to the heading and one blank line. Cutting to two rows still leaves the
// old first line in row 1, so its cells are blanked one by one.
void frmPerDoctorPerOR::Clear_Values()
{
    for (ctlGrid* grid : {ctlCard, ctlCheck}) {
        grid->SetRows(2);
        grid->SetRow(1);
        for (int c = 1; c < kFeeListColumns; ++c)
            grid->SetText(1, c, QString());
    }
}

// Reads one list for its tab's dates and shows it. The rows go into a local vector first, and the
// grids are touched only once the read has succeeded. Besides the "Generate" buttons, postListed
// calls it after a posting.
void frmPerDoctorPerOR::refresh(FeeList list)
{
    const bool card = list == FeeList::Card;
    std::vector<QStringList> rows;
    try {
        // Ends with the try block, so the normal pointer is back before an error message appears.
        ui::BusyPointer busy(this);
        rows = readFeeList(*ModVELK::CurrentUser->SQLCONNECTION(), list, dtpReportDate[card ? 2 : 4]->date(),
                           dtpReportDate[card ? 3 : 5]->date(),
                           card ? OptOutPatientCard->isChecked() : optOutPatientCheck->isChecked());
    } catch (const db::Error& e) {
        // Both lists keep what they held: the user's exclusions are not lost to a failed read.
        app::reportDatabaseError(card ? QStringLiteral("The card disbursements could not be listed.")
                                      : QStringLiteral("The check disbursements could not be listed."),
                                 e, QString(), u"doctors");
        return;
    }
    // A new list replaces both: the other tab's rows belonged to an earlier period.
    Clear_Values();
    // Both periods are forgotten because both lists were just emptied; then the dates of the list
    // being filled are stored, card at 0 and check at 1.
    m_listedPeriod = {};
    m_listedPeriod[card ? 0 : 1] = {dtpReportDate[card ? 2 : 4]->date(), dtpReportDate[card ? 3 : 5]->date()};
    ctlGrid& grid = card ? *ctlCard : *ctlCheck;
    // One row more than the lines, for the headings: three lines make four rows. An empty result
    // still makes two, keeping the blank line.
    grid.SetRows(int(std::max<size_t>(rows.size(), 1)) + 1);
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 1; c < kFeeListColumns; ++c)
            grid.SetText(int(r) + 1, c, rows[r][c - 1]);
    grid.SetRow(1);
}

void frmPerDoctorPerOR::Refresh_Card() { refresh(FeeList::Card); }

void frmPerDoctorPerOR::Refresh_Check() { refresh(FeeList::Check); }

// Headings, widths and locks are laid out again before the read, so each list starts from the
// designed columns.
void frmPerDoctorPerOR::cmdGenerate_Click()
{
    InitCashGrid();
    Refresh_Card();
}

void frmPerDoctorPerOR::cmdGenerateCheck_Click()
{
    InitCheckGrid();
    Refresh_Check();
}

void frmPerDoctorPerOR::excludeRow(ctlGrid& grid)
{
    // Row 0 is the heading and a lower number is no row at all; neither can be excluded, and the
    // question is not asked.
    if (grid.Row() <= 0)
        return;
    if (ui::msgBox(QStringLiteral("Do you really wish to delete row?"), ui::YesNo | ui::Question, QStringLiteral("Warning!"))
        != ui::Answer::Yes)
        return;
    // The exclusion lives in the list only; the next Generate brings the line back.
    grid.RemoveRow(grid.Row());
}

void frmPerDoctorPerOR::cmdOption3_Click() { excludeRow(*ctlCard); }

void frmPerDoctorPerOR::cmdExcude_Click() { excludeRow(*ctlCheck); }

// Runs on Enter in the code box. A hit replaces what was typed with the code found and shows the
// name, for example "DR. CRUZ, ANA" for last name CRUZ and first name ANA.
void frmPerDoctorPerOR::lookUpDoctor()
{
    suite::clsCodeSearch& search = *ModVELK::CodeSearch;
    search.setSearchMode(true);
    // Stays false when the search throws, so a failed search ends like one without a hit.
    bool found = false;
    try {
        found = search.SearchListing(txtDoctorID, suite::clsCodeSearch::Doctor);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The doctor could not be looked up."), e, QString(), u"doctors");
    }
    if (found) {
        txtDoctorID->setText(search.DoctorRecord.ResultCode);
        txtDoctorName->setText(QStringLiteral("DR. ") + search.DoctorRecord.LastName + QStringLiteral(", ") +
                               search.DoctorRecord.FirstName);
    } else {
        // Both boxes are emptied together, so a code that was not found cannot go on into a report
        // or a posting.
        txtDoctorID->clear();
        txtDoctorName->clear();
    }
}

// Keeps the check box and the transaction type in step with the patient type the user clicks.
void frmPerDoctorPerOR::optPatient_Click()
{
    // For cash and AR the kind follows from the patient type alone. A tick or a transaction type
    // left from before has no effect, because detailedKind, remittanceKind and accountingCodes ask
    // for these two types first.
    if (optAR->isChecked() || optCash->isChecked()) {
        chkCheck->setEnabled(false);
        fraTransType->hide();
    } else if (optOutPatient->isChecked()) {
        chkCheck->setEnabled(true);
        fraTransType->hide();
    } else if (optInPatient->isChecked() && m_reportType == 6) {
        chkCheck->setEnabled(true);
        fraTransType->show();
    }
}

// Takes one snapshot of the controls, hidden ones included, so that a report or posting works on a
// single set of choices. It only reads and may be called at any time once the window is built.
DisbursementOptions frmPerDoctorPerOR::options() const
{
    DisbursementOptions o;
    o.mode = m_reportType;
    o.start = dtpReportDate[0]->date();
    o.end = dtpReportDate[1]->date();
    o.cardStart = dtpReportDate[2]->date();
    o.cardEnd = dtpReportDate[3]->date();
    o.checkStart = dtpReportDate[4]->date();
    o.checkEnd = dtpReportDate[5]->date();
    o.doctorCode = txtDoctorID->text();
    o.perDoctor = optReportOption[3]->isChecked();
    o.copy = copyOf(optLocal, optBank);
    o.cardCopy = copyOf(optCardLocal, optCardBank);
    o.checkCopy = copyOf(optLocalCheck, optBankCheck);
    // Out-patient is what remains when none of the other three is checked.
    o.patient = optInPatient->isChecked() ? PatientChoice::InPatient
        : optCash->isChecked()            ? PatientChoice::Cash
        : optAR->isChecked()              ? PatientChoice::AR
                                          : PatientChoice::OutPatient;
    o.cardOutPatient = OptOutPatientCard->isChecked();
    o.checkOutPatient = optOutPatientCheck->isChecked();
    o.group = groupOf(optGroupDate, optGroupWTax);
    o.cardGroup = groupOf(optCardDate, optCardWTax);
    o.checkGroup = groupOf(optCheckDate, optCheckWTax);
    o.detailed = optDetailed->isChecked();
    o.transaction = optCheck->isChecked() ? TransactionChoice::Check
        : optCard->isChecked()            ? TransactionChoice::Card
                                          : TransactionChoice::Cash;
    o.withTax = optOptions[0]->isChecked();
    o.hospitalName = ModVELK::HospitalInfo.Company;
    o.hospitalAddress = ModVELK::HospitalInfo.Address1;
    // Without a current user the name stays empty and the options can still be read.
    if (ModVELK::CurrentUser)
        o.userName = ModVELK::CurrentUser->employeename();
    return o;
}

// The one path of all report views: choose the report, load it with its values, offer the export,
// then show it. Any exception on the way is reported in one message and the viewer is not opened.
void frmPerDoctorPerOR::showReport(DisbursementView view)
{
    const std::optional<DisbursementReport> r = disbursementReport(view, options());
    if (!r) {
        // The local copy is one doctor's pay slip: without a code there is nothing to show.
        ui::msgBox(QStringLiteral("Please enter the doctor's code."), ui::Exclamation);
        txtDoctorID->setFocus();
        return;
    }
    const QString path = ModVELK::ReportFile(r->file);
    try {
        {
            // The inner block ends the busy pointer before the export question waits for an
            // answer.
            ui::BusyPointer busy(this);
            ModVELK::LoadReport(path, r->values);
        }
        // A Report offer is made at one site only, a File offer at every site, and None falls
        // through both tests straight to the viewer.
        if (r->exportOffer == DisbursementExport::Report && ModVELK::HospitalInfo.ClientName == QLatin1String("KTV"))
            app::OfferReportExport(path, app::ExportQuestion::Report);
        else if (r->exportOffer == DisbursementExport::File)
            app::OfferReportExport(path, app::ExportQuestion::File);
        ModVELK::ShowReport(false, QStringLiteral("P. S. Disbursements"), false, true);
    } catch (const std::exception& e) {
        app::reportDatabaseError(QStringLiteral("The disbursement report could not be shown."), e, QString(), u"doctors");
    }
}

void frmPerDoctorPerOR::ViewPostedTransaction() { showReport(DisbursementView::Posted); }

void frmPerDoctorPerOR::ViewPostedTransactionAcctng() { showReport(DisbursementView::Accounting); }

void frmPerDoctorPerOR::ViewLocalCopy() { showReport(DisbursementView::LocalCopy); }

// The same button views, exports or unposts, depending on the mode. Modes 3 and 4 write their
// files through runExport, and a mode not listed does nothing.
void frmPerDoctorPerOR::cmdView_Click()
{
    switch (m_reportType) {
    case 1:
    case 2: showReport(DisbursementView::DetailsSummary); break;
    case 5: ViewPostedTransaction(); break;
    case 6: ViewPostedTransactionAcctng(); break;
    case 7:
        UnpostDisbursement();
        // UnpostDisbursement reports its own failure, so only success is told here.
        if (m_completed)
            ui::msgBox(QStringLiteral("Transaction successfully unposted!"), ui::Information);
        break;
    case 3: runExport([this] { ExportDiskette(); }); break;
    case 4: runExport([this] { ExportSupportingCopy(); }); break;
    case 8: ViewLocalCopy(); break;
    default: break;
    }
}

// Gives the export steps one common error message. An exception skips whatever is left of the
// work, so no viewer opens on a half-finished export.
void frmPerDoctorPerOR::runExport(const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        app::reportDatabaseError(QStringLiteral("The bank file or its supporting copy could not be produced."), e, QString(),
                                 u"doctors");
    }
}

// In modes 3 and 4 the button exports the card list, the bank's file in mode 3 and the supporting
// copy in mode 4; in every other mode it opens the card report.
void frmPerDoctorPerOR::cmdViewCard_Click()
{
    if (m_reportType == 3 || m_reportType == 4) {
        // The tab's export, then the site's offer and the viewer for the report it loaded.
        runExport([this] {
            const QString path = m_reportType == 3 ? exportListDiskette(true) : exportListSupportingCopy(true);
            if (path.isEmpty())
                return; // nothing for the bank: nothing to offer or show
            if (ModVELK::HospitalInfo.ClientName == QLatin1String("KTV"))
                app::OfferReportExport(path, app::ExportQuestion::Report);
            ModVELK::ShowReport(false, QStringLiteral("P. S. Disbursements"), false, true);
        });
    } else {
        showReport(DisbursementView::Card);
    }
}

// Differs from the card button in two ways: an export here goes to the viewer without an offer
// first, and outside modes 1 to 4 the button does nothing.
void frmPerDoctorPerOR::cmdCheckView_Click()
{
    if (m_reportType == 1 || m_reportType == 2)
        showReport(DisbursementView::Check);
    else if (m_reportType == 3 || m_reportType == 4)
        runExport([this] {
            // An empty path means there was nothing for the bank, so the viewer is not opened.
            if (m_reportType == 3 && exportListDiskette(false).isEmpty())
                return;
            if (m_reportType == 4)
                exportListSupportingCopy(false);
            ModVELK::ShowReport(false, QStringLiteral("P. S. Disbursements"), false, true);
        });
}

namespace {

QString postingUser()
{
    return ModVELK::EmployeeCode;
}

// Runs one posting operation under the busy pointer and tells its outcome: the failure's message
// with the server's reason, the refusal, or `done`. True when it completed.
bool runPosting(QWidget* window, const std::function<PostingOutcome()>& operation, const QString& done)
{
    // Starts as not posted with no refusal, and is replaced only when the operation returns.
    PostingOutcome outcome;
    try {
        // Lives only for the operation, so each message below appears with the normal pointer.
        ui::BusyPointer busy(window);
        outcome = operation();
    } catch (const std::exception& e) {
        app::reportDatabaseError(QStringLiteral("An error occurred while updating the charges!"), e, QString(), u"doctors");
        return false;
    }
    // A refusal is an answer, not an error: the operation ran and declined, and its own text tells
    // the user why.
    if (!outcome.posted) {
        ui::msgBox(outcome.refusal, ui::Information);
        return false;
    }
    ui::msgBox(done, ui::Information);
    return true;
}

} // namespace

// Posts what the list holds now, so an excluded row is simply not sent. The dates are checked
// first, then the rows are gathered, posted and, on success, read again.
void frmPerDoctorPerOR::postListed(FeeList list)
{
    const bool card = list == FeeList::Card;
    // Cleared before the first early return, so a refused list cannot leave an earlier posting's
    // success standing.
    m_completed = false;
    const QDate start = dtpReportDate[card ? 2 : 4]->date(), end = dtpReportDate[card ? 3 : 5]->date();
    // Lines listed for one period are never posted as another's: the list is generated again.
    const auto& listed = m_listedPeriod[card ? 0 : 1];
    // A list generated up to the 15th is turned away once the end picker says the 16th. With no
    // period stored the test is passed over, and a blank list is left for postList to refuse.
    if (listed.first.isValid() && (listed.first != start || listed.second != end)) {
        ui::msgBox(QStringLiteral("The dates differ from those the list was generated for. Please generate the list again."),
                   ui::Exclamation);
        return;
    }
    ListPosting posting;
    posting.list = list;
    posting.start = start;
    posting.end = end;
    posting.outPatient = !card && optOutPatientCheck->isChecked();
    posting.user = postingUser();
    const ctlGrid& grid = card ? *ctlCard : *ctlCheck;
    // Starts below the heading row. Column 3 is the doctor's code and column 5 the patient's
    // number, in the order ListPosting expects; a blank row may go along, as postList skips it.
    for (int r = 1; r < grid.Rows(); ++r)
        posting.rows.emplace_back(grid.GetText(r, 3), grid.GetText(r, 5));
    m_completed = runPosting(
        this, [&] { return doctors::postList(*ModVELK::CurrentUser->SQLCONNECTION(), posting); },
        QStringLiteral("Charges successfully updated!"));
    if (!m_completed)
        return;
    // Reading again replaces the posted lines with what the server now lists. It also empties the
    // other tab's list, as any refresh does.
    if (card)
        Refresh_Card();
    else
        Refresh_Check();
}

void frmPerDoctorPerOR::cmdCardPost_Click() { postListed(FeeList::Card); }

void frmPerDoctorPerOR::cmdPostCheck_Click() { postListed(FeeList::Check); }

// Posts the detailed tab's period from one options() snapshot, adding the "Check Transaction"
// tick, which options() does not carry.
void frmPerDoctorPerOR::cmdPost_Click()
{
    const DisbursementOptions o = options();
    FinalPosting posting;
    posting.start = o.start;
    posting.end = o.end;
    posting.patient = o.patient;
    posting.checkTransaction = chkCheck->isChecked();
    // A box holding only blanks becomes '' here and so means all doctors, whereas the reports take
    // the code as typed.
    posting.doctor = o.doctorCode.trimmed();
    // Bank copy is sent as 2, and "ALL" as 3.
    posting.copy = copyNumber(o.copy);
    posting.user = postingUser();
    m_completed = runPosting(
        this, [&] { return postFinal(*ModVELK::CurrentUser->SQLCONNECTION(), posting); },
        QStringLiteral("Disbursement successfully posted!"));
}

// Takes back the period, patient type and kind now chosen on the detailed tab. It does not use
// runPosting because unpost returns no outcome to refuse with: it either finishes or throws.
void frmPerDoctorPerOR::UnpostDisbursement()
{
    m_completed = false;
    const DisbursementOptions o = options();
    try {
        ui::BusyPointer busy(this);
        unpost(*ModVELK::CurrentUser->SQLCONNECTION(), o.patient, chkCheck->isChecked(), o.start, o.end, postingUser());
    } catch (const std::exception& e) {
        app::reportDatabaseError(QStringLiteral("An error occurred while unposting the transactions!"), e, QString(),
                                 u"doctors");
        return;
    }
    // Reached only when unpost returned normally; cmdView_Click reads it to tell the success.
    m_completed = true;
}

// The number names the posted disbursement, and the date comes from picker 6. An unknown number
// comes back as a refusal, which runPosting shows.
void frmPerDoctorPerOR::UpdateRemittanceDate(const QString& number)
{
    m_completed = runPosting(
        this,
        [&] { return updateRemittanceDate(*ModVELK::CurrentUser->SQLCONNECTION(), number, dtpReportDate[6]->date(), postingUser()); },
        QStringLiteral("Remittance Date successfully updated!"));
}

// Rebuilds the document number from the choices rather than asking for it, so patient type, end
// date and transaction type must be those of the posting. Out-patients with an end of 270305 give
// "O270305CC", whatever transaction type is chosen.
void frmPerDoctorPerOR::cmdUpdate_Click()
{
    const DisbursementOptions o = options();
    UpdateRemittanceDate(documentNumber(patientLetter(o.patient), o.end, remittanceKind(o.patient, o.transaction)));
}

void frmPerDoctorPerOR::cmdCancel_Click()
{
    m_startDate.clear();
    unload();
}

// Entry point for every mode. The window is put into its mode before it is shown, so the user
// never sees the controls change.
void OpenDisbursement(std::int16_t reportType)
{
    auto& f = ui::form<frmPerDoctorPerOR>();
    f.presentMode(reportType);
    const DisbursementMode* m = disbursementMode(reportType);
    // An unknown mode has no entry in the table, so the null test sends it to the modeless side.
    if (m && m->modal)
        f.showModal();
    else
        f.showModeless();
}

} // namespace doctors
