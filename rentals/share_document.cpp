/*
 * Runs the dialog that issues a share document, with one class serving both kinds through the
 * ShareKind it is given. The option buttons decide whether the class code box is open, and leave
 * checks validate the typed codes through lookups that also fill the name boxes. OK gathers the
 * boxes into a ShareRequest, has issueShareDocument do the database work, then loads the report,
 * closes the dialog and shows the document. The steps up to the issue leave the dialog open on
 * failure; after it the document exists, so the dialog closes either way.
 */
#include "rentals/share_document.h"
#include "app/code_lookups.h"
#include "app/database_error.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "controls/date_picker.h"
#include "platform/db/value.h"
#include "platform/suite/billing.h"
#include "platform/suite/current_user.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace rentals {

namespace {

// Static objects that pair each window name with a factory while the program starts; the names
// equal the issueDialog texts built by makeShareKind.
const ui::CatalogEntry frmERShareEntry(QStringLiteral("frmERShare"), [] { return std::make_unique<frmERShare>(); });
const ui::CatalogEntry frmOBShareEntry(QStringLiteral("frmOBShare"), [] { return std::make_unique<frmOBShare>(); });

QPushButton* shareFindButton(QWidget* parent, const QString& name)
{
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(name);
    // A click leaves the focus where it is; the button runs the box's own check itself.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLineEdit* shareNameBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    // Shows a looked-up name only: the user can neither type into it nor reach it with Tab or a
    // click.
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

// The log-in date: the latest date a share document may cover.
QDate shareLogInDate()
{
    // CurDate is held as text. When it does not parse as a date, the workstation's current date
    // takes its place.
    const QString cur = ModVELK::HospitalInfo.CurDate;
    return db::isDate(cur) ? db::parseDate(cur).date() : ui::now().date();
}

} // namespace

// The kind is kept as a reference, so it must outlive the dialog. The derived classes pass
// function-local statics, which last until the program ends; a temporary would leave m_kind
// dangling.
frmShare::frmShare(const ShareKind& kind) : ui::Form(kind.issueDialog), m_kind(kind)
{
    setWindowTitle(QString());
    auto* banner = new ui::TitleBanner(kind.issueTitle, this);
    lblTitle = banner->title();
    lblSTitle = banner->shadow();

    auto* dates = new QGroupBox(QStringLiteral("Transaction Date"), this);
    dates->setObjectName(QStringLiteral("fraDates"));
    auto* dateGrid = new QGridLayout(dates);
    dtpBeginningDate = new controls::DatePicker(dates);
    dtpBeginningDate->setObjectName(QStringLiteral("dtpBeginningDate"));
    dtpEndingDate = new controls::DatePicker(dates);
    dtpEndingDate->setObjectName(QStringLiteral("dtpEndingDate"));
    int row = 0;
    for (auto [picker, caption] : {std::pair{dtpBeginningDate, "Beginning Date: "}, std::pair{dtpEndingDate, "Ending Date: "}}) {
        picker->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        picker->setCalendarPopup(true);
        dateGrid->addWidget(new QLabel(QLatin1String(caption), dates), row, 0);
        dateGrid->addWidget(picker, row++, 1);
    }

    auto* options = new QGroupBox(QStringLiteral("Report Options"), this);
    options->setObjectName(QStringLiteral("fraOptions"));
    auto* optionRow = new QHBoxLayout(options);
    const char* scopes[3] = {"All", "Bus. Class", "Personal"};
    for (int i = 0; i < 3; ++i) {
        optOption[i] = new QRadioButton(QLatin1String(scopes[i]), options);
        optOption[i]->setObjectName(ui::controlName(QStringLiteral("optOption"), i));
        optionRow->addWidget(optOption[i]);
    }

    auto* codes = new QGridLayout;
    // In txtAccount and txtCollector, index 0 is the code the user types and index 1 the read-only
    // name found for it.
    txtAccount[0] = new QLineEdit(this);
    txtAccount[0]->setObjectName(ui::controlName(QStringLiteral("txtAccount"), 0));
    cmdFind = shareFindButton(this, QStringLiteral("cmdFind"));
    txtAccount[1] = shareNameBox(this, ui::controlName(QStringLiteral("txtAccount"), 1));
    txtCollector[0] = new QLineEdit(this);
    txtCollector[0]->setObjectName(ui::controlName(QStringLiteral("txtCollector"), 0));
    cmdBuild0 = shareFindButton(this, ui::controlName(QStringLiteral("cmdBuild"), 0));
    txtCollector[1] = shareNameBox(this, ui::controlName(QStringLiteral("txtCollector"), 1));
    auto* classCaption = new QLabel(QStringLiteral("Business Class:"), this);
    classCaption->setObjectName(QStringLiteral("lblClass"));
    auto* signatoryCaption = new QLabel(QStringLiteral("Certified by:"), this);
    signatoryCaption->setObjectName(QStringLiteral("lblCertified"));
    codes->addWidget(classCaption, 0, 0);
    codes->addWidget(txtAccount[0], 0, 1);
    codes->addWidget(cmdFind, 0, 2);
    codes->addWidget(txtAccount[1], 0, 3);
    codes->addWidget(signatoryCaption, 1, 0);
    codes->addWidget(txtCollector[0], 1, 1);
    codes->addWidget(cmdBuild0, 1, 2);
    codes->addWidget(txtCollector[1], 1, 3);

    auto* hint = new QLabel(QStringLiteral("Enter Account Number for specific company  or <ESC>/Cancel to exit"), this);
    hint->setObjectName(QStringLiteral("lblHint"));

    optOptions[0] = new QPushButton(QStringLiteral("&OK    "), this);
    optOptions[1] = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 2; ++i) {
        optOptions[i]->setObjectName(ui::controlName(QStringLiteral("optOptions"), i));
        optOptions[i]->setFlat(true);
        buttons->addWidget(optOptions[i]);
    }
    setCancelButton(optOptions[1]);

    auto* page = new QVBoxLayout(this);
    page->addWidget(banner);
    page->addWidget(dates);
    page->addWidget(options);
    page->addLayout(codes);
    page->addWidget(hint);
    page->addLayout(buttons);
    // The dialog keeps the size its layout asks for and cannot be resized.
    page->setSizeConstraint(QLayout::SetFixedSize);

    // The chain names only the controls that take focus by Tab. It also decides where findThrough
    // goes next: from the class code to the signatory, and from there to OK.
    setTabOrder(dtpBeginningDate, dtpEndingDate);
    setTabOrder(dtpEndingDate, optOption[0]);
    setTabOrder(optOption[0], optOption[1]);
    setTabOrder(optOption[1], optOption[2]);
    setTabOrder(optOption[2], txtAccount[0]);
    setTabOrder(txtAccount[0], txtCollector[0]);
    setTabOrder(txtCollector[0], optOptions[0]);
    setTabOrder(optOptions[0], optOptions[1]);

    // Choosing "All" or "Personal" leaves a class code unchecked: it is not sent then.
    auto* classCheck = new ui::LeaveCheck(txtAccount[0], [this] { return checkClassCode(); },
                                          {optOption[0], optOption[2], optOptions[1]});
    // Only Cancel is exempt here, since the signatory check does not depend on the chosen scope.
    auto* signatoryCheck = new ui::LeaveCheck(txtCollector[0], [this] { return checkSignatory(); }, {optOptions[1]});
    for (int i = 0; i < 3; ++i)
        connect(optOption[i], &QRadioButton::clicked, this, [this, i] { scopeClicked(i); });
    optOption[1]->installEventFilter(this);
    txtCollector[0]->installEventFilter(this);
    connect(cmdFind, &QPushButton::clicked, this, [=, this] { findThrough(txtAccount[0], classCheck); });
    connect(cmdBuild0, &QPushButton::clicked, this, [=, this] { findThrough(txtCollector[0], signatoryCheck); });
    connect(optOptions[0], &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(optOptions[1], &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    new ui::KeyPreview(this);
}

void frmShare::formLoad()
{
    const QDate logIn = shareLogInDate();
    for (controls::DatePicker* p : {dtpBeginningDate, dtpEndingDate}) {
        // Capping both pickers at the log-in date keeps the period from reaching into later days.
        p->setMaximumDate(logIn);
        p->setDate(logIn);
    }
    // "Bus. Class" is preselected with its code box still shut. The box opens when the option is
    // clicked or, through eventFilter, when it receives the focus.
    optOption[1]->setChecked(true);
    txtAccount[0]->setEnabled(false);
    cmdFind->setEnabled(false);
    txtAccount[1]->setEnabled(false);
}

ShareRequest frmShare::request() const
{
    ShareRequest r;
    r.begin = dtpBeginningDate->date();
    r.end = dtpEndingDate->date();
    // Business class is the remaining case when neither "All" nor "Personal" is checked.
    r.scope = optOption[0]->isChecked() ? ShareScope::All
        : optOption[2]->isChecked()     ? ShareScope::Personal
                                        : ShareScope::BusinessClass;
    // Taken as it stands, even when the scope makes it irrelevant; shareClassCode leaves it out of
    // the statements then.
    r.classBox = txtAccount[0]->text();
    if (ModVELK::CurrentUser)
        r.userName = ModVELK::CurrentUser->employeename();
    return r;
}

void frmShare::scopeClicked(int index)
{
    // Index 1 is "Bus. Class". The other scopes shut the code box and its find button but keep the
    // typed text, so it is still there when the user returns to the class.
    const bool byClass = index == 1;
    txtAccount[0]->setEnabled(byClass);
    cmdFind->setEnabled(byClass);
    if (byClass)
        txtAccount[0]->setFocus(Qt::OtherFocusReason);
}

// The way in by focus, where the option is already checked and no click arrives to run
// scopeClicked.
void frmShare::enterClassCode()
{
    txtAccount[0]->setEnabled(true);
    cmdFind->setEnabled(true);
    txtAccount[0]->setFocus(Qt::OtherFocusReason);
}

bool frmShare::checkClassCode()
{
    // The other scopes send no class code, so there is nothing to check.
    if (!optOption[1]->isChecked())
        return true;
    suite::clsBillingSearch& search = ModVELK::Billing->clsSearch;
    if (search.SearchBusinessClass(txtAccount[0]->text().trimmed())) {
        // Both boxes take the search's own values, so the typed code is replaced by the code as
        // the search holds it.
        txtAccount[0]->setText(search.BusinessClassCode);
        txtAccount[1]->setText(search.BusinessClass);
        return true;
    }
    // Code and name are emptied together, so the name of an earlier class cannot remain beside a
    // rejected code.
    txtAccount[0]->clear();
    txtAccount[1]->clear();
    ui::msgBox(QStringLiteral("Business Class Code does not exist..."), ui::Critical);
    return false;
}

bool frmShare::checkSignatory()
{
    // The signatory only guides the entry: a wrong one is emptied without a word.
    return app::checkSignatory(txtCollector[0], txtCollector[1]);
}

void frmShare::findThrough(QLineEdit* box, ui::LeaveCheck* check)
{
    // As a Tab out of the box would: the box's check, then on to the next control.
    box->setFocus();
    // A failed check leaves the focus in the box for another try. A Tab focus reason makes the
    // next line edit select its text, as real tabbing would.
    if (check->run())
        box->nextInFocusChain()->setFocus(Qt::TabFocusReason);
}

bool frmShare::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // The chosen "Bus. Class" is only a way into its code box.
        if (watched == optOption[1] && optOption[1]->isChecked())
            enterClassCode();
        else if (watched == txtCollector[0])
            txtCollector[0]->selectAll();
    }
    // Neither case consumes the event: the option or box still gets its normal focus handling
    // unless the base filter stops it.
    return ui::Form::eventFilter(watched, event);
}

void frmShare::cmdOK_Click()
{
    const ShareRequest r = request();
    ShareIssue issue;
    QString path;
    {
        // The inner block limits the busy pointer to issuing and loading; it is gone before the
        // report is shown. The path is declared outside, before the block.
        ui::BusyPointer busy(this);
        try {
            // An exception here means the transaction was not committed, so the message can say
            // that nothing was saved, and the dialog stays open for another attempt.
            issue = issueShareDocument(*ModVELK::CurrentUser->SQLCONNECTION(), m_kind, r);
        } catch (const std::exception& e) {
            app::reportDatabaseError(QStringLiteral("The %1 document could not be issued; nothing was saved.").arg(m_kind.drawCaption),
                                     e, QString(), u"rentals");
            return;
        }
        // Has to be tested before issued, which is false in this case as well; otherwise the user
        // would be told of a missing counter row. The message takes "ER" or "OB" from the first
        // two letters of issueTitle.
        if (issue.nothingToIssue) {
            ui::msgBox(QStringLiteral("There is nothing to issue: no %1 charge of the period and scope is left without a "
                                      "document. No number was used.")
                           .arg(m_kind.issueTitle.left(2)),
                       ui::Information);
            return;
        }
        if (!issue.issued) {
            ui::msgBox(QStringLiteral("No %1 number could be drawn: the number series has no counter row. "
                                      "Nothing was issued.")
                           .arg(m_kind.drawCaption),
                       ui::Exclamation);
            return;
        }
        // A try block of its own, because the document is already committed. An error now must not
        // claim that nothing was saved; it gives the number for reprinting instead, and the dialog
        // closes.
        try {
            path = ModVELK::ReportFile(m_kind.reportFile);
            ModVELK::LoadReport(path, shareReportValues(issue.number, ModVELK::HospitalInfo.Address1, r.begin, r.end,
                                                        issue.className));
        } catch (const std::exception& e) {
            app::reportDatabaseError(
                QStringLiteral("Document %1 was issued, but its report could not be prepared; reprint it from the list.")
                    .arg(issue.number),
                e, QString(), u"rentals");
            unload();
            return;
        }
    }
    // Closes the dialog first, so the report does not open over a modal window that is still up.
    unload();
    ModVELK::ShowReport(false, m_kind.issueTitle, false, false);
}

void frmShare::cmdCancel_Click() { unload(); }

void openERShare() { ui::form<frmERShare>().showModal(); }

void openOBShare() { ui::form<frmOBShare>().showModal(); }

} // namespace rentals
