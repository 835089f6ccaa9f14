/*
 * Lets a user fetch one company's aged balance, correct it and store it as that day's posting.
 * AgingPostingStatements builds the three procedure calls as text; frmQO runs them on the current
 * user's connection. generate fills the amount boxes, and from then on the boxes alone hold the
 * figures: post reads them back through figures(), compares total and buckets, asks about an
 * earlier posting and saves. generate is optional, since the figures can be typed. ClearAll sets
 * the starting state at load and after a posting.
 */
#include "reports/accounts/aging_posting.h"
#include "app/code_lookups.h"
#include "app/commands.h"
#include "app/database_error.h"
#include "app/modar.h"
#include "app/modvelk.h"
#include "controls/date_picker.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/suite/current_user.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace accounts {

namespace {

// Constructed at program start, this gives the catalog a function that makes the window; the entry
// itself creates no frmQO.
const ui::CatalogEntry qoCatalogEntry(QStringLiteral("frmQO"), [] { return std::make_unique<frmQO>(); });

QString postingDate(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

// A null amount is shown as 0.00, so that the box still holds a figure for figures() to read.
QString bucketText(const db::Value& v) { return v.isNull() ? QStringLiteral("0.00") : v.toCurrency().grouped(); }

} // namespace

// ---- statements -----------------------------------------------------------------------------------

db::Currency AgingPostingStatements::Figures::bucketSum() const { return current + days31To60 + days61To90 + days91To120 + over120; }

QString AgingPostingStatements::balance(const QDate& reportDate, const QString& code)
{
    // The time takes in the whole report day: 31 March 2024 is sent as '03/31/2024 23:59:59.99'.
    // The quotes are part of the template, so the code is only escaped.
    return QStringLiteral("Billing..VELK_GetCompanyBalanceSOA '%1 23:59:59.99', '%2'").arg(postingDate(reportDate), db::escape(code));
}

// Trims the code just as save does, so that both name the same company.
QString AgingPostingStatements::load(const QDate& reportDate, const QString& code)
{
    return QStringLiteral("Billing..VELK_LoadPostedSummaryLog '%1', '%2'").arg(postingDate(reportDate), db::escape(code.trimmed()));
}

QString AgingPostingStatements::save(const QDate& reportDate, const QString& code, const QDate& sendDate, const Figures& f,
                                     const QString& employeeCode)
{
    // Dates and codes stand in quotes, amounts do not; the amounts use plain() because a comma
    // inside one would read as the start of another argument. The first arg call fills %1 to %9
    // and leaves %10, which Qt reads as marker ten, for the second.
    return QStringLiteral("Billing..VELK_SavePostedSummaryLog '%1', '%2', '%3', %4, '%5', %6, %7, %8, %9, %10")
        .arg(postingDate(reportDate), db::escape(code.trimmed()), postingDate(sendDate), f.total.plain(), db::escape(employeeCode),
             f.current.plain(), f.days31To60.plain(), f.days61To90.plain(), f.days91To120.plain())
        .arg(f.over120.plain());
}

// ---- the window ----------------------------------------------------------------------------------

frmQO::frmQO() : ui::Form(QStringLiteral("frmQO"))
{
    setWindowTitle(QStringLiteral("Quality Objective Report"));
    auto* page = new QVBoxLayout(this);
    auto* details = new QGroupBox(QStringLiteral("Details"), this);
    details->setObjectName(QStringLiteral("fraDetails"));
    auto* grid = new QGridLayout(details);
    auto picker = [&](int index) {
        auto* p = new controls::DatePicker(details);
        p->setObjectName(ui::controlName(QStringLiteral("dtpPeriod"), index));
        p->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        p->setCalendarPopup(true);
        return p;
    };
    auto box = [&](const QString& name) {
        auto* b = new QLineEdit(details);
        b->setObjectName(name);
        return b;
    };
    int row = 0;
    // Slot 0 of dtpPeriod stays null; 1 is the report date and 2 the send date.
    dtpPeriod[1] = picker(1);
    grid->addWidget(new QLabel(QStringLiteral("Report Date"), details), row, 0);
    grid->addWidget(dtpPeriod[1], row++, 1);

    txtAccount[0] = box(QStringLiteral("txtAccount_0"));
    cmdFind = new QPushButton(QStringLiteral("..."), details);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setToolTip(QStringLiteral("Find the company"));
    txtAccount[1] = box(QStringLiteral("txtAccount_1"));
    auto* company = new QHBoxLayout;
    company->addWidget(txtAccount[0]);
    company->addWidget(cmdFind);
    company->addWidget(txtAccount[1], 1);
    grid->addWidget(new QLabel(QStringLiteral("Company"), details), row, 0);
    grid->addLayout(company, row++, 1, 1, 2);

    txtAmount = box(QStringLiteral("txtAmount"));
    cmdGenerate = new QPushButton(QStringLiteral("Generate Balance"), details);
    cmdGenerate->setObjectName(QStringLiteral("cmdGenerate"));
    grid->addWidget(new QLabel(QStringLiteral("Total Amount"), details), row, 0);
    grid->addWidget(txtAmount, row, 1);
    grid->addWidget(cmdGenerate, row++, 2);

    // Holds the addresses of the members, so that the loop below can create each box and store it.
    // names must keep the same order, or a box gets another bucket's object name.
    const std::pair<QLineEdit**, const char*> buckets[] = {{&txtCurrent, "Current"},
                                                           {&txt31To60, "31 - 60 Days"},
                                                           {&txt61To90, "61 - 90 Days"},
                                                           {&txt91To120, "91 - 120 Days"},
                                                           {&txtOver120, "Over 120 Days"}};
    const char* names[] = {"txtCurrent", "txt31To60", "txt61To90", "txt91To120", "txtOver120"};
    for (size_t i = 0; i < 5; ++i) {
        *buckets[i].first = box(QLatin1String(names[i]));
        grid->addWidget(new QLabel(QLatin1String(buckets[i].second), details), row, 0);
        grid->addWidget(*buckets[i].first, row++, 1);
    }
    dtpPeriod[2] = picker(2);
    grid->addWidget(new QLabel(QStringLiteral("Send Date"), details), row, 0);
    grid->addWidget(dtpPeriod[2], row++, 1);
    page->addWidget(details);

    cmdPost = new QPushButton(QStringLiteral("&POST"), this);
    cmdPost->setObjectName(QStringLiteral("cmdPost"));
    cmdPost->setFlat(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdPost);
    page->addLayout(buttons);
    page->setSizeConstraint(QLayout::SetFixedSize);

    // The check runs on leaving either company box, and always looks at the code box.
    m_check = new ui::LeaveCheck(txtAccount[0], [this] { return app::checkCompanyCode(txtAccount[0], txtAccount[1]); });
    new ui::LeaveCheck(txtAccount[1], [this] { return app::checkCompanyCode(txtAccount[0], txtAccount[1]); });
    txtAccount[0]->installEventFilter(this);
    connect(cmdFind, &QPushButton::clicked, this, [this] {
        txtAccount[0]->setFocus();
        if (m_check->run())
            txtAccount[0]->nextInFocusChain()->setFocus(Qt::TabFocusReason);
    });
    connect(cmdGenerate, &QPushButton::clicked, this, [this] { generate(); });
    connect(cmdPost, &QPushButton::clicked, this, [this] { post(); });
}

void frmQO::formLoad() { ClearAll(); }

void frmQO::ClearAll()
{
    // Read once, so that both dates agree even if midnight passes in between.
    const QDate today = ui::now().date();
    dtpPeriod[1]->setDate(today);
    dtpPeriod[2]->setDate(today);
    txtAccount[0]->clear();
    txtAccount[1]->clear();
    for (QLineEdit* b : {txtAmount, txtCurrent, txt31To60, txt61To90, txt91To120, txtOver120})
        b->setText(QStringLiteral("0.00"));
}

bool frmQO::eventFilter(QObject* watched, QEvent* event)
{
    // Enter checks the code at once; the key goes on as typed.
    if (watched == txtAccount[0] && event->type() == QEvent::KeyPress) {
        // Qt reports the main key as Key_Return and the keypad's as Key_Enter, so both are tested.
        // The check's result is not used here: the key is passed on either way.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            app::checkCompanyCode(txtAccount[0], txtAccount[1]);
    }
    return ui::Form::eventFilter(watched, event);
}

// Reads the boxes anew on each call, so what the user typed over a generated figure is what
// counts.
AgingPostingStatements::Figures frmQO::figures() const
{
    AgingPostingStatements::Figures f;
    f.total = ModAR::ToCurrency(txtAmount->text());
    f.current = ModAR::ToCurrency(txtCurrent->text());
    f.days31To60 = ModAR::ToCurrency(txt31To60->text());
    f.days61To90 = ModAR::ToCurrency(txt61To90->text());
    f.days91To120 = ModAR::ToCurrency(txt91To120->text());
    f.over120 = ModAR::ToCurrency(txtOver120->text());
    return f;
}

void frmQO::generate()
{
    // Reset before anything can return, so that a missing code, a failed query or an empty result
    // does not leave the previous company's figures on screen.
    for (QLineEdit* b : {txtAmount, txtCurrent, txt31To60, txt61To90, txt91To120, txtOver120})
        b->setText(QStringLiteral("0.00"));
    if (txtAccount[0]->text().isEmpty()) {
        ui::msgBox(QStringLiteral("Please select company account first."), ui::Critical, QStringLiteral("IMPORTANT"));
        return;
    }
    try {
        // Ends with the try block, before the catch runs, so the error is not reported under this
        // busy pointer.
        ui::BusyPointer busy(this);
        db::Recordset rs = ModVELK::CurrentUser->SQLCONNECTION()->open(
            AgingPostingStatements::balance(dtpPeriod[1]->date(), txtAccount[0]->text()), db::CursorType::Static);
        if (rs.eof())
            return;
        // The age columns are named by the lower edge of their bucket: Age30Day fills 31 - 60,
        // Age60Day 61 - 90, Age90Day 91 - 120 and Age120Day over 120.
        txtAmount->setText(bucketText(rs.field(QStringLiteral("balance"))));
        txtCurrent->setText(bucketText(rs.field(QStringLiteral("AgeCurrent"))));
        txt31To60->setText(bucketText(rs.field(QStringLiteral("Age30Day"))));
        txt61To90->setText(bucketText(rs.field(QStringLiteral("Age60Day"))));
        txt91To120->setText(bucketText(rs.field(QStringLiteral("Age90Day"))));
        txtOver120->setText(bucketText(rs.field(QStringLiteral("Age120Day"))));
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The company's balance could not be read."), e, QString(), u"accounts");
    }
}

// Goes in a fixed order: company, figures, the question about an earlier posting, then the save. A
// refusal or a database error returns without ClearAll, so the user can correct the entries and
// post again without retyping them.
void frmQO::post()
{
    // A posting without a company would be stored under no one: refused before anything is read.
    if (txtAccount[0]->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Please select company account first."), ui::Critical, QStringLiteral("IMPORTANT"));
        txtAccount[0]->setFocus();
        return;
    }
    AgingPostingStatements::Figures f = figures();
    // A zero total is taken as left out and filled from the buckets: with 100 current and 50 in 31
    // - 60 the total becomes 150. The figures are then read again so that f matches what the box
    // now shows.
    if (f.total == db::Currency{}) {
        txtAmount->setText(f.bucketSum().plain());
        f = figures();
    }
    // Stops a total that disagrees with its buckets, such as 200 against a sum of 150, whether the
    // figures were typed or generated.
    if (f.total != f.bucketSum()) {
        ui::msgBox(QStringLiteral("Please check the Total Amount Entered. Total Amount is not equal with the Total Amount entered "
                                  "in the breakdown."),
                   ui::Information, QStringLiteral("IMPORTANT"));
        return;
    }
    try {
        db::Connection& c = *ModVELK::CurrentUser->SQLCONNECTION();
        {
            // The enclosing braces end the recordset before the save uses the same connection. No
            // row means no earlier posting for that day and company, and no question is asked.
            db::Recordset rs = c.open(AgingPostingStatements::load(dtpPeriod[1]->date(), txtAccount[0]->text()), db::CursorType::Static);
            if (!rs.eof()) {
                const QString question = QStringLiteral("Do you want to delete existing record posted last %1 by %2?")
                                             .arg(rs.field(QStringLiteral("TransDate")).text(), rs.field(QStringLiteral("UserName")).text());
                if (ui::msgBox(question, ui::YesNo, QStringLiteral("IMPORTANT")) == ui::Answer::No)
                    return;
            }
        }
        // A Yes leads to this same call; no separate delete is sent from here. The figures are the
        // ones compared above, not a new reading of the boxes.
        c.execute(AgingPostingStatements::save(dtpPeriod[1]->date(), txtAccount[0]->text(), dtpPeriod[2]->date(), f,
                                               ModVELK::CurrentUser->employeecode()));
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The aging data could not be posted."), e, QString(), u"accounts");
        return;
    }
    ui::msgBox(QStringLiteral("Entry Successfully Posted."), ui::Information, QStringLiteral("MESSAGE"));
    ClearAll();
}

} // namespace accounts
