/*
 * Drives a commission run as a chain of short timer steps, and offers reprinting and an unpaid
 * report on two further panels. The six step boxes are both display and state: each tick finds the
 * furthest ticked box, does the next piece of work and ticks another. Selected rows pass from one
 * step to the next through the grid, whose first column supplies the admissions. The transaction
 * opens when balances are loaded and stays open across ticks until the run is saved, so failing or
 * closing in between must roll it back.
 */
#include "doctors/commission_window.h"
#include "app/database_error.h"
#include "app/modar.h"
#include "app/report_output.h"
#include "controls/date_picker.h"
#include "dataaccess/shared_recordset.h"
#include "doctors/account_status.h"
#include "platform/db/error.h"
#include "platform/ui/desktop.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace doctors {

namespace {

const QString kNotification = QStringLiteral("Notification");
const QColor kNavy(0, 0, 128);
const QColor kSilver(192, 192, 192);
const QColor kGrey(128, 128, 128);

// The index is the step number less one, as in chk and lblStep; "4. Tagging" is entry 3.
const char* const kStepTexts[6] = {
    "1. Specify commission revenue center and date range.", "2. Selecting transactions with commission.",
    "3. Loading patients' balances.",                        "4. Tagging transactions with commission.",
    "5. Updating Commission Database.",                      "6. View Commission Report.",
};

void notify(const QString& text)
{
    ui::msgBox(text, ui::OKOnly | ui::Information, kNotification);
}

// Returns the label it was given, so one can be created, named and placed in a single expression.
QLabel* labelNamed(QLabel* label, const char* name)
{
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

frmCommission::frmCommission() : ui::Form(QStringLiteral("frmCommission"))
{
    setWindowTitle(QStringLiteral(" Doctors' Commission"));

    // The three tabs are labels over three panels, as the office's window has them.
    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(2);
    const char* tabNames[3] = {"lbl1000", "lbl1001", "lbl1002"};
    const char* tabTexts[3] = {"   New", "   Reprint", "   Unpaid"};
    for (int i = 0; i < 3; ++i) {
        lblTab[i] = labelNamed(new QLabel(QLatin1String(tabTexts[i]), this), tabNames[i]);
        lblTab[i]->setAutoFillBackground(true);
        lblTab[i]->setMinimumWidth(110);
        lblTab[i]->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal, so mouse presses on the tabs are caught in eventFilter.
        lblTab[i]->installEventFilter(this);
        tabs->addWidget(lblTab[i]);
    }
    tabs->addStretch();

    // New.
    pic[0] = new QWidget(this);
    pic[0]->setObjectName(QStringLiteral("pic1"));
    auto* newGrid = new QGridLayout(pic[0]);
    Combo1 = new QComboBox(pic[0]);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    DTPicker1 = new controls::DatePicker(pic[0]);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker2 = new controls::DatePicker(pic[0]);
    DTPicker2->setObjectName(QStringLiteral("DTPicker2"));
    for (auto* d : {DTPicker1, DTPicker2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    }
    txtPassword = new QLineEdit(pic[0]);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->installEventFilter(this);
    lbl69 = labelNamed(new QLabel(QStringLiteral("Password"), pic[0]), "lbl69");
    newGrid->addWidget(labelNamed(new QLabel(QStringLiteral("Revn. Ctr."), pic[0]), "Label1"), 0, 0);
    newGrid->addWidget(Combo1, 0, 1, 1, 3);
    newGrid->addWidget(labelNamed(new QLabel(QStringLiteral("From"), pic[0]), "Label2"), 1, 0);
    newGrid->addWidget(DTPicker1, 1, 1);
    newGrid->addWidget(labelNamed(new QLabel(QStringLiteral("to"), pic[0]), "Label3"), 1, 2);
    newGrid->addWidget(DTPicker2, 1, 3);
    newGrid->addWidget(lbl69, 2, 0);
    newGrid->addWidget(txtPassword, 2, 1, 1, 3);

    auto* steps = new QGridLayout;
    steps->addWidget(labelNamed(new QLabel(QStringLiteral("Steps:"), pic[0]), "Label7"), 0, 0, 1, 2);
    for (int i = 0; i < 6; ++i) {
        chk[i] = new QCheckBox(pic[0]);
        chk[i]->setObjectName(QStringLiteral("chk%1").arg(i + 1));
        // The boxes only show progress: neither the mouse nor the keyboard can tick them.
        chk[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        chk[i]->setFocusPolicy(Qt::NoFocus);
        lblStep[i] = new QLabel(QLatin1String(kStepTexts[i]), pic[0]);
        lblStep[i]->setObjectName(QStringLiteral("lbl%1").arg(i + 1));
        steps->addWidget(chk[i], i + 1, 0);
        steps->addWidget(lblStep[i], i + 1, 1);
    }
    steps->setColumnStretch(1, 1);
    newGrid->addLayout(steps, 3, 0, 1, 4);

    Grid1 = new QTableWidget(pic[0]);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    // The grid must stay read-only: LoadPatientBalances reads the admissions back from its cells,
    // so an edit would change which accounts are checked.
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->verticalHeader()->hide();
    Grid1->setMinimumSize(520, 150);
    newGrid->addWidget(Grid1, 4, 0, 1, 4);
    pb1 = new QProgressBar(pic[0]);
    pb1->setObjectName(QStringLiteral("pb1"));
    pb1->hide();
    newGrid->addWidget(pb1, 5, 0, 1, 4);
    // Qt plays no AVI: a busy bar moves while the slow steps run.
    ani1 = new QProgressBar(pic[0]);
    ani1->setObjectName(QStringLiteral("ani1"));
    // A range of 0 to 0 is what makes Qt draw a moving bar instead of a percentage.
    ani1->setRange(0, 0);
    ani1->setTextVisible(false);
    ani1->hide();
    newGrid->addWidget(ani1, 6, 0, 1, 4);

    auto* newButtons = new QHBoxLayout;
    cmdNext = new QPushButton(QStringLiteral("&Process"), pic[0]);
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    cmdExams = new QPushButton(QStringLiteral("Exams W/O Commission"), pic[0]);
    cmdExams->setObjectName(QStringLiteral("cmdExams"));
    cmdExit = new QPushButton(QStringLiteral("&Exit"), pic[0]);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    newButtons->addWidget(cmdExams);
    newButtons->addStretch();
    newButtons->addWidget(cmdNext);
    newButtons->addWidget(cmdExit);
    newGrid->addLayout(newButtons, 7, 0, 1, 4);

    // Reprint.
    pic[1] = new QWidget(this);
    pic[1]->setObjectName(QStringLiteral("pic2"));
    auto* reprint = new QGridLayout(pic[1]);
    txtControlNum = new QLineEdit(pic[1]);
    txtControlNum->setObjectName(QStringLiteral("txtControlNum"));
    txtControlNum->setMaxLength(10);
    // Together with the length limit this admits at most ten digits, the width controlNumber
    // writes.
    txtControlNum->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtControlNum));
    txtControlNum->installEventFilter(this);
    reprint->addWidget(labelNamed(new QLabel(QStringLiteral("Control No."), pic[1]), "Label8"), 0, 0);
    reprint->addWidget(txtControlNum, 0, 1);
    const char* valueNames[4] = {"lblIssueDate", "lblIssueTime", "lblDepartment", "lblDateRange"};
    const char* valueCaptions[4] = {"Issue Date", "Issue Time", "Department", "Date Range"};
    QLabel* values[4];
    for (int i = 0; i < 4; ++i) {
        // Gives the captions the names Label9 to Label12. The temporary QByteArray lives until the
        // end of the whole expression, and setObjectName makes its own QString, so the pointer
        // does not outlast its data.
        reprint->addWidget(labelNamed(new QLabel(QLatin1String(valueCaptions[i]), pic[1]), QByteArray("Label").append(QByteArray::number(9 + i)).constData()),
                           i + 1, 0);
        values[i] = labelNamed(new QLabel(pic[1]), valueNames[i]);
        values[i]->setFrameShape(QFrame::Panel);
        values[i]->setFrameShadow(QFrame::Sunken);
        values[i]->setMinimumWidth(220);
        reprint->addWidget(values[i], i + 1, 1);
    }
    // These assignments follow the order of valueNames and valueCaptions; reordering either array
    // would put values beside the wrong captions.
    lblIssueDate = values[0];
    lblIssueTime = values[1];
    lblDepartment = values[2];
    lblDateRange = values[3];
    auto* reprintButtons = new QHBoxLayout;
    cmdPrint = new QPushButton(QStringLiteral("&Find"), pic[1]);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), pic[1]);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    reprintButtons->addStretch();
    reprintButtons->addWidget(cmdPrint);
    reprintButtons->addWidget(cmdCancel);
    reprint->addLayout(reprintButtons, 5, 0, 1, 2);
    reprint->setRowStretch(6, 1);

    // Unpaid.
    pic[2] = new QWidget(this);
    pic[2]->setObjectName(QStringLiteral("pic3"));
    auto* unpaid = new QGridLayout(pic[2]);
    Combo2 = new QComboBox(pic[2]);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    DTPicker3 = new controls::DatePicker(pic[2]);
    DTPicker3->setObjectName(QStringLiteral("DTPicker3"));
    DTPicker4 = new controls::DatePicker(pic[2]);
    DTPicker4->setObjectName(QStringLiteral("DTPicker4"));
    for (auto* d : {DTPicker3, DTPicker4}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    }
    unpaid->addWidget(labelNamed(new QLabel(QStringLiteral("Revn. Ctr."), pic[2]), "Label13"), 0, 0);
    unpaid->addWidget(Combo2, 0, 1, 1, 3);
    unpaid->addWidget(labelNamed(new QLabel(QStringLiteral("From"), pic[2]), "Label14"), 1, 0);
    unpaid->addWidget(DTPicker3, 1, 1);
    unpaid->addWidget(labelNamed(new QLabel(QStringLiteral("to"), pic[2]), "Label15"), 1, 2);
    unpaid->addWidget(DTPicker4, 1, 3);
    auto* unpaidButtons = new QHBoxLayout;
    cmdLook = new QPushButton(QStringLiteral("&Find"), pic[2]);
    cmdLook->setObjectName(QStringLiteral("cmdLook"));
    cmdExit2 = new QPushButton(QStringLiteral("&Exit"), pic[2]);
    cmdExit2->setObjectName(QStringLiteral("cmdExit2"));
    unpaidButtons->addStretch();
    unpaidButtons->addWidget(cmdLook);
    unpaidButtons->addWidget(cmdExit2);
    unpaid->addLayout(unpaidButtons, 2, 0, 1, 4);
    unpaid->setRowStretch(3, 1);

    auto* page = new QVBoxLayout(this);
    page->addLayout(tabs);
    for (QWidget* p : pic)
        page->addWidget(p);

    tmr1 = new QTimer(this);
    tmr1->setObjectName(QStringLiteral("tmr1"));
    // Each start gives one tick, so a new step begins only after the previous one has asked for
    // it. The short pause returns control to the event loop, which can then paint the box just
    // ticked.
    tmr1->setSingleShot(true);
    tmr1->setInterval(100);

    // Both combos are filled in the order of centres(), so a combo's current index can be passed
    // on directly as the centre.
    for (QComboBox* c : {Combo1, Combo2})
        for (const commission::Centre& centre : commission::centres())
            c->addItem(QLatin1String(centre.item));

    connect(tmr1, &QTimer::timeout, this, [this] { tmr1_Timer(); });
    // textEdited fires for typing but not for setText, so the correction below cannot call itself
    // again. setText still fires textChanged, so the corrected text is checked as well.
    connect(txtPassword, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Letters go in as capitals and an apostrophe as a back-quote, as every key of the
        // office's boxes does.
        QString typed = text.toUpper();
        typed.replace(QLatin1Char('\''), QLatin1Char('`'));
        if (typed != text) {
            // setText moves the cursor to the end; putting it back lets someone type in the middle
            // of the text.
            const int at = txtPassword->cursorPosition();
            txtPassword->setText(typed);
            txtPassword->setCursorPosition(at);
        }
    });
    connect(txtPassword, &QLineEdit::textChanged, this, [this] { txtPassword_Change(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    connect(cmdExams, &QPushButton::clicked, this, [this] { cmdExams_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { unload(); });
    connect(cmdExit2, &QPushButton::clicked, this, [this] { unload(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdLook, &QPushButton::clicked, this, [this] { cmdLook_Click(); });
    // Enter in the number box works the button, so it follows the same path as a mouse click.
    connect(txtControlNum, &QLineEdit::returnPressed, cmdPrint, &QPushButton::click);
    // The tabs are labels, which the keyboard cannot reach: Ctrl+Tab and Ctrl+Shift+Tab step
    // through them as through any tabbed window.
    auto* nextTab = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    connect(nextTab, &QShortcut::activated, this, [this] { showTab((currentTab() + 1) % 3); });
    // With Shift held, Qt reports the Tab key as Key_Backtab, so a shortcut on Key_Tab would not
    // match.
    auto* previousTab = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
    // Adding 2 modulo 3 steps back by one without going negative: from tab 0 it goes to tab 2.
    connect(previousTab, &QShortcut::activated, this, [this] { showTab((currentTab() + 2) % 3); });

    // Must come after the panels, tab labels and combos exist, since it recolours, shows and
    // focuses them.
    showTab(0);
}

frmCommission::~frmCommission() = default;

static const ui::CatalogEntry frmCommissionEntry(QStringLiteral("frmCommission"),
                                                 [] { return std::make_unique<frmCommission>(); });

void frmCommission::formLoad()
{
    Combo1->setCurrentIndex(0);
    Combo2->setCurrentIndex(0);
    // Both date pairs start on the whole previous month: on 10 January 2025 they show 12/01/2024
    // to 12/31/2024.
    const auto [first, last] = commission::previousMonth(ui::now().date());
    DTPicker1->setDate(first);
    DTPicker3->setDate(first);
    DTPicker2->setDate(last);
    DTPicker4->setDate(last);
    showTab(0);
    // Processing stays locked until txtPassword_Change accepts what is typed.
    cmdNext->setEnabled(false);
}

void frmCommission::formActivate()
{
    // The search recordset is shared, so its cursor setting is made again whenever this window
    // becomes active.
    ModVELK::rsSearch().cursorLocation = dataaccess::kUseClient;
}

void frmCommission::formUnload()
{
    // The timer is stopped first so that no further step can start after the rollback.
    tmr1->stop();
    // A run left half-way (the window closed between two steps) writes nothing.
    m_run.rollback();
    m_status.reset();
}

bool frmCommission::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress)
        for (int i = 0; i < 3; ++i)
            if (watched == lblTab[i]) {
                showTab(i);
                // Returning true ends the event here, so the label does not handle the press as
                // well.
                return true;
            }
    // A mouse click gives the box focus before the press itself is handled, and that press would
    // clear a selection made at once. The zero-length timer selects the text once the click has
    // been dealt with.
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtPassword)
            QTimer::singleShot(0, txtPassword, &QLineEdit::selectAll);
        else if (watched == txtControlNum)
            QTimer::singleShot(0, txtControlNum, &QLineEdit::selectAll);
    }
    return ui::Form::eventFilter(watched, event);
}

// The account calculator is created when first needed and reused for later runs, until formUnload
// drops it.
clsAccountStatus& frmCommission::accountStatus()
{
    if (!m_status)
        m_status = std::make_unique<clsAccountStatus>();
    return *m_status;
}

int frmCommission::currentTab() const
{
    // isHidden tells which panel was switched off. isVisible would be false for all three while
    // the window itself is not on screen.
    for (int i = 0; i < 3; ++i)
        if (!pic[i]->isHidden())
            return i;
    return 0;
}

void frmCommission::showTab(int tab)
{
    for (int i = 0; i < 3; ++i) {
        QPalette p = lblTab[i]->palette();
        p.setColor(QPalette::Window, i == tab ? kSilver : kGrey);
        p.setColor(QPalette::WindowText, i == tab ? palette().color(QPalette::WindowText) : kSilver);
        lblTab[i]->setPalette(p);
        pic[i]->setVisible(i == tab);
    }
    // During a run the combo is disabled and cannot take the focus, so the panel is shown without
    // moving it.
    if (tab == 0 && Combo1->isEnabled())
        Combo1->setFocus();
    else if (tab == 1) {
        // Entering this tab starts a fresh search. Pressing its label while it is already showing
        // does the same and drops the run found before.
        txtControlNum->setEnabled(true);
        txtControlNum->clear();
        cmdPrint->setText(QStringLiteral("&Find"));
        showLoadedRun({});
        txtControlNum->setFocus();
    } else if (tab == 2 && Combo2->isEnabled())
        Combo2->setFocus();
}

void frmCommission::txtPassword_Change()
{
    // Once the text is accepted the box and its label disappear, so further typing cannot disable
    // the button again; from there the run itself switches it off and on.
    if (commission::unlocks(txtPassword->text())) {
        cmdNext->setEnabled(true);
        txtPassword->hide();
        lbl69->hide();
    } else {
        cmdNext->setEnabled(false);
    }
}

// Steps count from 1 and the arrays from 0. Ticking the box is more than display, because
// tmr1_Timer chooses its next action from it.
void frmCommission::markDone(int step)
{
    chk[step - 1]->setChecked(true);
    QFont f = lblStep[step - 1]->font();
    f.setUnderline(true);
    lblStep[step - 1]->setFont(f);
    QPalette p = lblStep[step - 1]->palette();
    p.setColor(QPalette::WindowText, kNavy);
    lblStep[step - 1]->setPalette(p);
}

void frmCommission::unmark(int step, bool black)
{
    chk[step - 1]->setChecked(false);
    QFont f = lblStep[step - 1]->font();
    f.setUnderline(false);
    lblStep[step - 1]->setFont(f);
    QPalette p = lblStep[step - 1]->palette();
    // Black is forced when a step ends with nothing to do; otherwise the label returns to the
    // window's own text colour.
    p.setColor(QPalette::WindowText, black ? QColor(Qt::black) : palette().color(QPalette::WindowText));
    lblStep[step - 1]->setPalette(p);
}

// Puts the panel back to where a run can start. The count must cover each box that may be ticked,
// because one left behind would make the next run begin at a later step: after an empty selection
// 1 is enough, after a failure 6 is used.
void frmCommission::backToIdle(int steps, bool black)
{
    tmr1->stop();
    for (int i = 1; i <= steps; ++i)
        unmark(i, black);
    for (QWidget* w : std::initializer_list<QWidget*>{DTPicker1, DTPicker2, Combo1, cmdNext})
        w->setEnabled(true);
    // A disabled combo refuses the focus, so this has to follow the loop that enables it.
    Combo1->setFocus();
}

void frmCommission::stepFailed(const std::exception& error)
{
    // The rollback comes before the message, so the transaction is not held open while the message
    // is being read.
    m_run.rollback();
    StopAnimation();
    pb1->hide();
    app::reportDatabaseError(QStringLiteral("The commission run could not be completed; nothing of it was saved."), error,
                             kNotification, u"doctors");
    // The failing step is not known here, so all six boxes are cleared; clearing one that was not
    // ticked changes nothing.
    backToIdle(6, false);
}

void frmCommission::cmdNext_Click()
{
    // Compared as the office compares them, year first; an equal end date is a one-day period.
    if (DTPicker2->date().toString(QStringLiteral("yyyy/MM/dd")) < DTPicker1->date().toString(QStringLiteral("yyyy/MM/dd"))) {
        notify(QStringLiteral("Ending date should be later than or equal to starting date."));
        return;
    }
    // The first tick acts on this box, so it must be set before the timer starts.
    markDone(1);
    // Later steps read the dates and the centre from these controls again. If they could change
    // during a run, the exams tagged would not be the ones selected.
    for (QWidget* w : std::initializer_list<QWidget*>{DTPicker1, DTPicker2, Combo1, cmdNext})
        w->setEnabled(false);
    tmr1->start();
}

// Performs one step per tick. Earlier boxes stay ticked, so the tests go from the last to the
// first: with boxes 1, 2 and 3 ticked the third is met first and tagging runs. Testing in
// ascending order would repeat the selection for ever.
void frmCommission::tmr1_Timer()
{
    tmr1->stop();
    if (chk[5]->isChecked())
        return;
    try {
        if (chk[4]->isChecked()) {
            // Box 6 is ticked before the report opens, so the early return above applies to any
            // tick until backToIdle clears the boxes.
            markDone(6);
            PrintCommissionReport(commission::controlNumber(m_number));
            backToIdle(6, false);
        } else if (chk[3]->isChecked()) {
            // Saving and tagging leave restarting the timer to this method, while the selection
            // and the balance check restart it themselves. When tagging returns false it has
            // already put the panel back to idle.
            if (SaveCommission())
                tmr1->start();
        } else if (chk[2]->isChecked()) {
            if (TagCommissionTransactions())
                tmr1->start();
        } else if (chk[1]->isChecked()) {
            LoadPatientBalances();
        } else if (chk[0]->isChecked()) {
            SelectCommissionTransactions();
        }
    } catch (const std::exception& e) {
        // An error from any step ends up here, so the steps need no handlers of their own.
        stepFailed(e);
    }
}

bool frmCommission::SelectCommissionTransactions()
{
    StartAnimation();
    // If the search throws, StopAnimation below is skipped; stepFailed hides the bar instead.
    const db::Recordset rows = m_run.select(DTPicker1->date(), DTPicker2->date(), Combo1->currentIndex());
    StopAnimation();
    if (rows.rows().empty()) {
        notify(QStringLiteral("No more transaction to be given commission within the specified date range."));
        // Only box 1 is ticked by now and no transaction is open, so there is nothing to roll
        // back.
        backToIdle(1, true);
        return false;
    }
    // Removes the rows and headings of an earlier run before the new size is set.
    Grid1->clear();
    Grid1->setColumnCount(rows.fieldCount());
    Grid1->setHorizontalHeaderLabels(rows.fieldNames());
    Grid1->setRowCount(int(rows.rows().size()));
    // Values are stored as text and the table takes ownership of each item. The column order is
    // that of the search, and the first column must remain the admission.
    for (int r = 0; r < int(rows.rows().size()); ++r)
        for (int c = 0; c < rows.fieldCount(); ++c)
            Grid1->setItem(r, c, new QTableWidgetItem(rows.rows()[size_t(r)][size_t(c)].text()));
    Grid1->resizeColumnsToContents();
    markDone(2);
    tmr1->start();
    return true;
}

bool frmCommission::LoadPatientBalances()
{
    QStringList admissions;
    // One entry is made per row, blank if the cell has no item, so the count of rows done matches
    // the grid.
    for (int r = 0; r < Grid1->rowCount(); ++r)
        admissions << (Grid1->item(r, 0) ? Grid1->item(r, 0)->text() : QString());
    ModAR::InitProgressBar(pb1, 1, int(admissions.size()));
    pb1->setValue(0);
    // Must precede keepFullyPaid, whose first act is to empty the work table; inside the
    // transaction a rollback brings the old contents back.
    m_run.begin();
    // The callback moves the bar after each admission, whether or not it was added.
    const int added = m_run.keepFullyPaid(admissions, accountStatus(), [this](int done) { pb1->setValue(done); });
    pb1->hide();
    if (added == 0) {
        // Rolled back before the notice, which waits for an answer; the transaction would
        // otherwise stay open for as long as the message does.
        m_run.rollback();
        notify(QStringLiteral("No transaction with commission is fully paid."));
        backToIdle(2, true);
        return false;
    }
    // The transaction is still open on leaving here, and the tagging and saving ticks write inside
    // it.
    markDone(3);
    tmr1->start();
    return true;
}

bool frmCommission::TagCommissionTransactions()
{
    StartAnimation();
    const std::optional<qint32> number = m_run.drawNumber();
    // Happens only when the counter table has no row; a row with a blank value gives number 1. The
    // work table was already refilled, so this exit also rolls back.
    if (!number) {
        StopAnimation();
        m_run.rollback();
        notify(QStringLiteral("The table tbVelkLastCommissionNum has no data."));
        backToIdle(3, false);
        return false;
    }
    // Kept in a member because saving and printing happen in later ticks and must use the same
    // number.
    m_number = *number;
    m_run.tag(DTPicker1->date(), DTPicker2->date(), m_number, Combo1->currentIndex());
    StopAnimation();
    markDone(4);
    return true;
}

bool frmCommission::SaveCommission()
{
    m_run.record(m_number, DTPicker1->date(), DTPicker2->date(), Combo1->currentIndex(), ui::now());
    // Makes the work table, the tags, the run's record and the counter permanent together. Box 5
    // is ticked only after this returns, so a commit that throws goes to stepFailed with the step
    // still open.
    m_run.commit();
    markDone(5);
    return true;
}

commission::StoredRun frmCommission::LoadCommissionRun(const QString& number)
{
    // Cleared first so that a read which throws does not leave the previous run in place.
    m_loaded = {};
    m_loaded = commission::loadRun(number);
    if (!m_loaded.found)
        notify(QStringLiteral("Control No. does not exist."));
    return m_loaded;
}

void frmCommission::PrintCommissionReport(const QString& number)
{
    // The run is read back from the database rather than taken from the window, so a new run and a
    // reprint follow the same path and show what was stored.
    const commission::StoredRun run = LoadCommissionRun(number);
    openReport(commission::commissionReport(run, number));
}

void frmCommission::openReport(const commission::ReportCall& call)
{
    try {
        ui::BusyPointer busy(this);
        ModVELK::LoadReport(ModVELK::ReportFile(call.file), call.values);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The report could not be prepared."), e, kNotification, u"doctors");
        return;
    }
    // Reached only after a successful load. The busy pointer has been destroyed by then, so it
    // does not last while the viewer is open.
    ModVELK::ShowReport(false, call.caption, false, true);
}

void frmCommission::StartAnimation()
{
    ani1->show();
    // Painted before the step's statements hold the one thread.
    ui::doEvents();
}

void frmCommission::StopAnimation()
{
    ani1->hide();
}

void frmCommission::showLoadedRun(const commission::StoredRun& run)
{
    lblIssueDate->setText(run.issueDate);
    lblIssueTime->setText(run.issueTime);
    lblDepartment->setText(run.department);
    lblDateRange->setText(run.dateRange);
}

// The button's caption holds its state. "&Find" looks the number up and shows the details; a hit
// changes it to "&Reprint", and the next click prints. Rewording either caption means changing the
// comparisons here and in cmdCancel_Click.
void frmCommission::cmdPrint_Click()
{
    if (cmdPrint->text().trimmed().toUpper() == QLatin1String("&FIND")) {
        try {
            showLoadedRun(LoadCommissionRun(txtControlNum->text().trimmed()));
        } catch (const db::Error& e) {
            app::reportDatabaseError(QStringLiteral("The commission run could not be read."), e, kNotification, u"doctors");
            showLoadedRun({});
        }
        // A stored run has at least the dash in its range, so an empty text means that nothing was
        // found or the read failed. The number then stays open for another try.
        if (lblDateRange->text().trimmed().isEmpty()) {
            txtControlNum->setFocus();
        } else {
            cmdPrint->setText(QStringLiteral("&Reprint"));
            // The box is locked so that the number printed is the one whose details are on screen.
            txtControlNum->setEnabled(false);
        }
        return;
    }
    try {
        PrintCommissionReport(txtControlNum->text());
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The commission run could not be read."), e, kNotification, u"doctors");
    }
}

void frmCommission::cmdCancel_Click()
{
    // Cancels in two stages: with a run on display it clears it for a new search, and otherwise it
    // goes back to the New tab.
    if (cmdPrint->text().trimmed().toUpper() == QLatin1String("&REPRINT")) {
        txtControlNum->setEnabled(true);
        txtControlNum->clear();
        cmdPrint->setText(QStringLiteral("&Find"));
        showLoadedRun({});
        txtControlNum->setFocus();
    } else {
        showTab(0);
    }
}

void frmCommission::cmdLook_Click()
{
    // Uses this tab's own combo and dates, so it does not depend on the choices or the progress of
    // a run.
    openReport(commission::unpaidReport(Combo2->currentIndex(), DTPicker3->date(), DTPicker4->date()));
}

void frmCommission::cmdExams_Click()
{
    openReport(commission::examsWithoutCommission());
}

void OpenCommission()
{
    // Shown modally, unlike the consolidated accounting dialog, which is opened modeless.
    ui::form<frmCommission>().showModal();
}

} // namespace doctors
