/*
 * Gives the report dialogs their common controls, checks and path to the printer. A derived
 * constructor calls the build members, which store the controls they make in members; a piece not
 * built stays null or out of optOption, so later code tests for it. buildButtons() belongs after
 * the scope, option, account and signatory pieces, because it ties the leave checks to the
 * controls that exist by then. setReportType() loads the window, undoes the last title's changes
 * and applies the new title's. OK calls the dialog's print(), which is expected to go through
 * printReport() for the period and code checks before output.
 */
#include "reports/accounts/report_frame.h"
#include "app/code_lookups.h"
#include "app/modvelk.h"
#include "controls/date_picker.h"
#include "platform/db/dates.h"
#include "platform/db/value.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/workstation.h"
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace accounts {

namespace {

QLineEdit* frameTextBox(QWidget* parent, const QString& name, bool nameBox)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    if (nameBox) {
        // The name comes from the look-up only.
        box->setReadOnly(true);
        // Tab passes over the name box, while a click can still enter it to select and copy the
        // text.
        box->setFocusPolicy(Qt::ClickFocus);
    }
    return box;
}

QPushButton* frameFindButton(QWidget* parent, const QString& name)
{
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(name);
    // A click leaves the focus where it is, so that the box's own leave runs the check.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QRadioButton* frameOption(QWidget* parent, const QString& caption, const QString& name)
{
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    return o;
}

} // namespace

ReportDialog::ReportDialog(const QString& name, FrameOptions options) : ui::Form(name), m_options(options)
{
    if (m_options.keys) {
        ui::KeyPreviewOptions keys;
        keys.onlyTextBoxesAndButtons = m_options.keysOnTextBoxesAndButtonsOnly;
        new ui::KeyPreview(this, keys);
    }
}

// Both tests are needed: a text that parses but yields no valid date would otherwise become the
// pickers' start and latest date.
QDate ReportDialog::logInDate()
{
    bool ok = false;
    const QDate d = db::parseDate(ModVELK::HospitalInfo.CurDate, &ok).date();
    return ok && d.isValid() ? d : ui::now().date();
}

// Month and day are padded to two digits, so 5 March 2024 gives 03/05/2024; an invalid date gives
// an empty text. The pickers display the same format.
QString ReportDialog::dateText(const QDate& date) { return date.toString(QStringLiteral("MM/dd/yyyy")); }

// ---- building ----------------------------------------------------------------------------------

ui::TitleBanner* ReportDialog::buildBanner(const QString& text)
{
    // The two labels are kept because setReportType() writes the caller's title into both.
    auto* banner = new ui::TitleBanner(text, this);
    lblTitle = banner->title();
    lblSTitle = banner->shadow();
    return banner;
}

controls::DatePicker* ReportDialog::buildPicker(QWidget* parent, const QString& name)
{
    auto* d = new controls::DatePicker(parent);
    d->setObjectName(name);
    d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

// Fills the two members that formLoad() sets and printReport() checks, so call it once per dialog.
// A further period is made with buildPicker() and announced through checksPeriod(); its dates are
// then the dialog's own to set.
QGroupBox* ReportDialog::buildPeriod(const QString& frameName, const QString& caption)
{
    auto* frame = new QGroupBox(caption, this);
    frame->setObjectName(frameName);
    auto* grid = new QGridLayout(frame);
    dtpBeginningDate = buildPicker(frame, QStringLiteral("dtpBeginningDate"));
    dtpEndingDate = buildPicker(frame, QStringLiteral("dtpEndingDate"));
    grid->addWidget(new QLabel(QStringLiteral("Beginning Date: "), frame), 0, 0);
    grid->addWidget(dtpBeginningDate, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Ending Date: "), frame), 1, 0);
    grid->addWidget(dtpEndingDate, 1, 1);
    return frame;
}

QGroupBox* ReportDialog::buildScopeGroup(QWidget* parent)
{
    fraOptions = new QGroupBox(parent);
    fraOptions->setObjectName(QStringLiteral("fraOptions"));
    auto* grid = new QGridLayout(fraOptions);
    // Radio buttons exclude each other within one parent, so these four form a choice of their
    // own, apart from optOption when that is built on another parent.
    optAll = frameOption(fraOptions, QStringLiteral("All"), QStringLiteral("optAll"));
    optCompany = frameOption(fraOptions, QStringLiteral("Company"), QStringLiteral("optCompany"));
    optBC = frameOption(fraOptions, QStringLiteral("Business Class"), QStringLiteral("optBC"));
    optPersonal = frameOption(fraOptions, QStringLiteral("Personal"), QStringLiteral("optPersonal"));
    grid->addWidget(optAll, 0, 0);
    grid->addWidget(optCompany, 0, 1);
    grid->addWidget(optBC, 1, 0);
    grid->addWidget(optPersonal, 1, 1);
    // setChecked() does not emit clicked, so scopeChosen() does not run for this default; the code
    // box keeps the state it was built with until a scope is clicked.
    optAll->setChecked(true);
    for (QRadioButton* o : {optAll, optCompany, optBC, optPersonal})
        connect(o, &QRadioButton::clicked, this, [this, o] { scopeChosen(o); });
    return fraOptions;
}

// A caption's position becomes both its key in optOption and its control index. At least two
// captions are needed, since 0 and 1 are connected below; further ones get the focus filter but no
// click action here.
void ReportDialog::buildAccountOptions(QWidget* parent, const QStringList& captions)
{
    for (int i = 0; i < captions.size(); ++i) {
        auto* o = frameOption(parent, captions[i], ui::controlName(QStringLiteral("optOption"), i));
        o->installEventFilter(this);
        optOption[i] = o;
    }
    connect(optOption[0], &QRadioButton::clicked, this, [this] {
        enableCode(false);
        if (m_options.allClearsAccount)
            clearAccount();
    });
    connect(optOption[1], &QRadioButton::clicked, this, [this] { specificChosen(); });
}

QWidget* ReportDialog::buildAccountBoxes(QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    txtAccount[0] = frameTextBox(row, ui::controlName(QStringLiteral("txtAccount"), 0), false);
    txtAccount[1] = frameTextBox(row, ui::controlName(QStringLiteral("txtAccount"), 1), true);
    cmdFind = frameFindButton(row, QStringLiteral("cmdFind"));
    grid->addWidget(txtAccount[0], 0, 0);
    grid->addWidget(cmdFind, 0, 1);
    grid->addWidget(txtAccount[1], 1, 0, 1, 2);
    txtAccount[0]->installEventFilter(this);
    // The check calls accountPath() when it runs, not now, so a dialog's override and the current
    // ticks decide the look-up each time.
    m_accountCheck = new ui::LeaveCheck(txtAccount[0], [this] { return checkAccount(); });
    connect(cmdFind, &QPushButton::clicked, this, [this] {
        // As a Tab out of the box would: the check, then on to the next control once it passed.
        txtAccount[0]->setFocus();
        if (m_accountCheck->run())
            txtAccount[0]->nextInFocusChain()->setFocus(Qt::TabFocusReason);
    });
    return row;
}

QCheckBox* ReportDialog::buildByBusinessClass(QWidget* parent)
{
    chkBC = new QCheckBox(QStringLiteral("By Business Class"), parent);
    chkBC->setObjectName(QStringLiteral("chkBC"));
    chkBC->setVisible(false);
    return chkBC;
}

QWidget* ReportDialog::buildSignatory(QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    Lable1 = new QLabel(QStringLiteral("Certified by:"), row);
    Lable1->setObjectName(QStringLiteral("Lable1"));
    txtCollector[0] = frameTextBox(row, ui::controlName(QStringLiteral("txtCollector"), 0), false);
    txtCollector[1] = frameTextBox(row, ui::controlName(QStringLiteral("txtCollector"), 1), true);
    cmdBuild = frameFindButton(row, ui::controlName(QStringLiteral("cmdBuild"), 0));
    grid->addWidget(Lable1, 0, 0);
    grid->addWidget(txtCollector[0], 0, 1);
    grid->addWidget(cmdBuild, 0, 2);
    grid->addWidget(txtCollector[1], 1, 1, 1, 2);
    txtCollector[0]->installEventFilter(this);
    m_signatoryCheck = new ui::LeaveCheck(txtCollector[0], [this] { return checkSignatory(); });
    // Read once while building: changing the option afterwards neither adds nor removes the
    // button's action.
    if (m_options.signatoryButtonChecks) {
        connect(cmdBuild, &QPushButton::clicked, this, [this] {
            txtCollector[0]->setFocus();
            if (m_signatoryCheck->run())
                txtCollector[0]->nextInFocusChain()->setFocus(Qt::TabFocusReason);
        });
    }
    return row;
}

QGroupBox* ReportDialog::buildReportOptions(QWidget* parent)
{
    auto* group = new QGroupBox(QStringLiteral("Report Options"), parent);
    group->setObjectName(QStringLiteral("Frame1"));
    auto* box = new QVBoxLayout(group);
    // Comes before the layout because it fills optOption, whose first two members are placed next.
    buildAccountOptions(group, {QStringLiteral("All"), QStringLiteral("Specific")});
    auto* scope = new QHBoxLayout;
    scope->addWidget(optOption[0]);
    scope->addWidget(optOption[1]);
    scope->addStretch();
    box->addLayout(scope);
    box->addWidget(buildAccountBoxes(group));
    box->addWidget(buildSignatory(group));
    return group;
}

// Call this last among the build members: a check or scope option built later would not get its
// skip here.
QHBoxLayout* ReportDialog::buildButtons(QWidget* parent, const QString& arrayName)
{
    okButton = new QPushButton(QStringLiteral("&OK    "), parent);
    okButton->setObjectName(ui::controlName(arrayName, 0));
    closeButton = new QPushButton(QStringLiteral("&Cancel"), parent);
    closeButton->setObjectName(ui::controlName(arrayName, 1));
    for (QPushButton* b : {okButton, closeButton})
        b->setFlat(true);
    setCancelButton(closeButton);
    connect(okButton, &QPushButton::clicked, this, [this] { print(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { unload(); });
    // Closing never waits for a code to pass its check, nor does choosing a scope that takes
    // no code.
    for (ui::LeaveCheck* check : {m_accountCheck, m_signatoryCheck})
        if (check)
            check->addSkip(closeButton);
    // Only choices that need no code are skipped. Moving to Company, Business Class or Specific
    // still runs the check on what was typed.
    if (m_accountCheck) {
        for (QWidget* noCode : {static_cast<QWidget*>(optAll), static_cast<QWidget*>(optPersonal)})
            if (noCode)
                m_accountCheck->addSkip(noCode);
        if (optOption.count(0))
            m_accountCheck->addSkip(optOption[0]);
    }
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(okButton);
    row->addWidget(closeButton);
    return row;
}

// ---- the title and the load -------------------------------------------------------------------

void ReportDialog::formLoad()
{
    const QDate start = m_options.datesAtLogIn ? logInDate() : ui::now().date();
    for (controls::DatePicker* p : {dtpBeginningDate, dtpEndingDate}) {
        if (!p)
            continue;
        // The limit is set before the date, so that a lower maximum left from before cannot hold
        // the new date back.
        if (m_options.datesAtLogIn)
            p->setMaximumDate(start);
        p->setDate(start);
    }
}

// load() comes first so that the title's rules act on a loaded window instead of being overwritten
// by its load.
void ReportDialog::setReportType(const QString& title)
{
    load();
    m_reportType = title;
    // The last title's rules are undone, newest first, before this title's run.
    while (!m_titleUndo.empty()) {
        // The order matters when one control is changed twice. Say it was visible, then hidden,
        // then shown: the steps saved visible and then hidden. Running the newest first ends on
        // visible, as it began; oldest first would leave it hidden.
        m_titleUndo.back()();
        m_titleUndo.pop_back();
    }
    // Off, this spares the labels and the window title alone; the title's rules below still run.
    if (m_options.titleFollowsReportType) {
        for (QLabel* l : {lblTitle, lblSTitle})
            if (l)
                l->setText(title);
        setWindowTitle(title);
    }
    applyTitleRules();
}

void ReportDialog::titleShows(QWidget* control, bool visible)
{
    // isHidden() tells whether the control itself was hidden. isVisible() would be false for all
    // controls while the dialog is not yet on screen, and the undo would then hide them.
    const bool was = !control->isHidden();
    // The QPointer turns null if the control is destroyed first, and the step then does nothing.
    m_titleUndo.push_back([c = QPointer<QWidget>(control), was] {
        if (c)
            c->setVisible(was);
    });
    control->setVisible(visible);
}

void ReportDialog::titleEnables(QWidget* control, bool enabled)
{
    const bool was = control->isEnabled();
    m_titleUndo.push_back([c = QPointer<QWidget>(control), was] {
        if (c)
            c->setEnabled(was);
    });
    control->setEnabled(enabled);
}

// ---- the account scope ------------------------------------------------------------------------

void ReportDialog::enableCode(bool on)
{
    if (txtAccount[0])
        txtAccount[0]->setEnabled(on);
    if (cmdFind)
        cmdFind->setEnabled(on);
}

void ReportDialog::clearAccount()
{
    // Code and name are emptied together, so that no name is left standing beside a code it does
    // not belong to.
    for (QLineEdit* box : txtAccount)
        if (box)
            box->clear();
}

void ReportDialog::specificChosen()
{
    // Enabling comes first because Qt gives no focus to a disabled widget.
    enableCode(true);
    if (txtAccount[0])
        txtAccount[0]->setFocus(Qt::OtherFocusReason);
}

// A click on Company or Business Class enables Specific, the code box and its button; All or
// Personal disables the three. The boxes are emptied in either case, since a company code would be
// looked up as a business class after a change of scope.
void ReportDialog::scopeChosen(QRadioButton* option)
{
    const bool takesCode = option == optCompany || option == optBC;
    // count() asks without inserting; optOption[1] on a dialog that has no such options would add
    // a null entry to the map.
    if (optOption.count(1))
        optOption[1]->setEnabled(takesCode);
    enableCode(takesCode);
    clearAccount();
}

// Personal is tested first, so a Specific still ticked from before does not matter. If Specific
// stays ticked while the scope changes to All, the text returned is the one scopeChosen() has just
// emptied.
QString ReportDialog::accountValue() const
{
    if (optPersonal && optPersonal->isChecked())
        return QStringLiteral("PERSONAL");
    if (optOption.count(1) && optOption.at(1)->isChecked() && txtAccount[0])
        return txtAccount[0]->text();
    return {};
}

// Either control is enough, and a dialog may have one, both or neither. None is not returned here;
// an override may return it to have checkAccount() accept a code without a look-up.
CodePath ReportDialog::accountPath() const
{
    if ((chkBC && chkBC->isChecked()) || (optBC && optBC->isChecked()))
        return CodePath::BusinessClass;
    return CodePath::Company;
}

bool ReportDialog::checkAccount()
{
    QLineEdit* code = txtAccount[0];
    if (app::emptyCodeMeansAll(code, txtAccount[1]))
        return true;
    // An accepted number ends the check without a look-up and leaves the name box as it is. With
    // the option on, 1024 passes whatever the scope, while A12 goes on to the path below.
    if (m_options.numberRuleFirst && db::isNumeric(code->text().trimmed()))
        return true;
    switch (accountPath()) {
    case CodePath::None:
        return true;
    case CodePath::BusinessClass:
        return app::checkBusinessClassCode(code, txtAccount[1], QStringLiteral("Business Code does not exist..."));
    case CodePath::Company:
        break;
    }
    return app::checkCompanyCode(code, txtAccount[1]);
}

// m_sectionHeadTitle is filled by this call alone, so sectionHeadTitle() reflects the last check,
// not what has been typed since.
bool ReportDialog::checkSignatory() { return app::checkSignatory(txtCollector[0], txtCollector[1], m_sectionHeadTitle); }

// Watches the code box, the signatory box and the options for focus arriving. The event is always
// passed on to the base class, so the control still handles it.
bool ReportDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (txtCollector[0] && watched == txtCollector[0]) {
            // After the focus has settled, or the click that brought it would undo the selection.
            QTimer::singleShot(0, txtCollector[0], [box = txtCollector[0]] { box->selectAll(); });
        } else if (txtAccount[0] && watched == txtAccount[0]) {
            // A disabled Specific is left alone, as under a scope that takes no code. setChecked()
            // emits no clicked, so specificChosen() is not run and the focus is not moved again.
            if (m_options.codeFocusSelectsSpecific && optOption.count(1) && optOption[1]->isEnabled())
                optOption[1]->setChecked(true);
        } else if (m_options.specificActsOnFocus && optOption.count(1) && watched == optOption[1]
                   && static_cast<QFocusEvent*>(event)->reason() != Qt::OtherFocusReason) {
            // Focus set by code carries OtherFocusReason by default and is kept out by the test
            // above, so only the user's Tab, click or the like selects Specific. specificChosen()
            // is called by hand because setChecked() does not emit clicked.
            optOption[1]->setChecked(true);
            specificChosen();
        }
    }
    return ui::Form::eventFilter(watched, event);
}

bool ReportDialog::refuseNegativeRate(QLineEdit* box, const QString& message)
{
    // isVisibleTo(this) looks at hiding within the dialog only, so the answer does not depend on
    // the dialog being on screen. In a visible box -2 is refused, while 0 and 2.5 pass.
    if (!box->isVisibleTo(this) || db::val(box->text().trimmed()) >= 0)
        return false;
    ui::msgBox(message, ui::Exclamation);
    box->setFocus();
    box->selectAll();
    return true;
}

// Keeps the pointers without taking ownership; printReport() checks the pairs in the order they
// were added.
void ReportDialog::checksPeriod(controls::DatePicker* start, controls::DatePicker* end) { m_periods.emplace_back(start, end); }

// Stops with false at the first refusal, before prepare is handed on, so a refused OK gathers no
// report values. The dialog's own period comes first, then the added ones, then the code box that
// has the focus.
bool ReportDialog::printReport(const std::function<app::DialogReport()>& prepare)
{
    if (app::refuseReversedPeriod(dtpBeginningDate, dtpEndingDate))
        return false;
    for (const auto& [start, end] : m_periods)
        if (app::refuseReversedPeriod(start, end))
            return false;
    // A shortcut may press OK with the focus still in a box: its check runs first.
    QWidget* focus = focusWidget();
    // The test of focus itself matters: with no focus and no account boxes, null would equal null
    // and the missing check would be called. A disabled code box is not checked, as its scope
    // takes no code.
    if (focus && focus == txtAccount[0] && txtAccount[0]->isEnabled() && !m_accountCheck->run())
        return false;
    if (focus && focus == txtCollector[0] && !m_signatoryCheck->run())
        return false;
    return app::printDialogReport(this, prepare, u"accounts");
}

} // namespace accounts
