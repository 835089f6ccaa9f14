/*
 * Takes one rental line typed by hand, checks it and sends it as a single stored-procedure call.
 * The form copies its boxes into an IndividualEntry, which does the checking and builds the SQL
 * without touching a widget. refusal() has to pass before statement() is used, because statement()
 * writes zero for an amount it cannot read. The look-up buttons only fill in boxes; what is saved
 * is the text the boxes hold when Save is pressed.
 */
#include "rentals/individual_assess.h"
#include "rentals/lookup_classes.h"
#include "rentals/rental_lines.h"
#include "rentals/rental_window_support.h"
#include "app/database_error.h"
#include "controls/amount_box.h"
#include "controls/date_picker.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/twips.h"
#include "platform/ui/workstation.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace rentals {

namespace {

QString doctorCode(const QString& text) { return text.trimmed(); }

// The application's default locale goes along, so how grouping and decimal signs are read depends
// on it.
std::optional<db::Currency> typedAmount(const QString& text)
{
    return controls::readGridAmount(text, QLocale());
}

QToolButton* findButton(QWidget* parent, const char* name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QStringLiteral("..."));
    return b;
}

QLineEdit* entryBox(QWidget* parent, const char* name)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

// The code is trimmed before the affixes go on, so " 45 " gives "045R" with no blank inside the
// key.
QString IndividualEntry::hospNum() const { return QLatin1Char('0') + doctorCode(doctorID) + QLatin1Char('R'); }

QString IndividualEntry::idNum() const { return QLatin1Char('0') + doctorCode(doctorID) + QLatin1Char('B'); }

// Code "45" in March 2024 gives "45324R". The day plays no part, so every date of a month gives
// the same reference for a doctor.
QString IndividualEntry::refNum() const
{
    return doctorCode(doctorID) + QString::number(period.month()) + period.toString(QStringLiteral("yy")) + QLatin1Char('R');
}

std::optional<db::Currency> IndividualEntry::amountValue() const { return typedAmount(amount); }

// A blank box is a real zero and not a missing value: refusal() therefore lets a line without
// electricity pass and stops only at text that cannot be read.
std::optional<db::Currency> IndividualEntry::wattsValue() const
{
    return watts.trimmed().isEmpty() ? std::optional<db::Currency>(db::Currency()) : typedAmount(watts);
}

// The checks stop at the first failure, so the user gets one message at a time. The box is given
// by object name, which has to match the name set in the form's constructor, since cmdSave_Click
// finds the widget by it. The occupant's name and the period are not checked.
std::optional<IndividualEntry::Refusal> IndividualEntry::refusal() const
{
    if (doctorCode(doctorID).isEmpty())
        return Refusal{QStringLiteral("Please enter the occupant's doctor code."), QStringLiteral("txtDoctorID")};
    if (revenueID.trimmed().isEmpty())
        return Refusal{QStringLiteral("Please enter the revenue code."), QStringLiteral("txtRevenueID")};
    const std::optional<db::Currency> amount = amountValue();
    if (!amount)
        return Refusal{QStringLiteral("Please enter the amount as a number."), QStringLiteral("txtAmount")};
    // A line of nothing or less charges nothing; the server refuses it as well.
    if (!amount->isPositive())
        return Refusal{QStringLiteral("The amount must be above zero."), QStringLiteral("txtAmount")};
    // An amount with more decimals is turned down rather than rounded behind the user's back:
    // 12.345 differs from its rounded value and is refused, 12.50 equals it and passes.
    if (*amount != amount->roundedToCents())
        return Refusal{QStringLiteral("The amount takes at most two decimals."), QStringLiteral("txtAmount")};
    if (!wattsValue())
        return Refusal{QStringLiteral("Please enter the watts as a number."), QStringLiteral("txtQuantity")};
    return std::nullopt;
}

// The values are filled in by one arg() call, so a "%1" inside a typed name is not taken for a
// placeholder. The last two arguments stand outside quotes and are written from the parsed values:
// "1,500" as typed would put an extra comma between the arguments.
QString IndividualEntry::statement() const
{
    QString name = occupant;
    // Only blanks in front of the name are dropped; those at its end are sent as typed.
    while (!name.isEmpty() && name.front().isSpace())
        name.remove(0, 1);
    return QStringLiteral("Billing..sp_Velk_SaveBill '%1', '%2', '%3', '%4', '%5', '%6', '%7', %8, %9")
        .arg(db::escape(hospNum()), db::escape(idNum()), db::escape(name), db::escape(refNum()),
             db::escape(revenueID.trimmed()), period.toString(QStringLiteral("MM/dd/yyyy")), db::escape(user),
             amountValue().value_or(db::Currency()).plain(), wattsValue().value_or(db::Currency()).plain());
}

frmIndividualAssess::frmIndividualAssess() : ui::Form(QStringLiteral("frmIndividualAssess"))
{
    setWindowTitle(QStringLiteral("Rental Assessment Entry"));
    setMinimumWidth(ui::twipsToPixels(7500));

    // The object names of the entry boxes are more than labels: refusal() refers to them, so
    // renaming one here means changing it there too.
    txtDoctorID = entryBox(this, "txtDoctorID");
    cmdSearchDoctor = findButton(this, "cmdSearchDoctor");
    txtOccupant = entryBox(this, "txtOccupant");
    txtRevenueID = entryBox(this, "txtRevenueID");
    cmdSearchRevenue = findButton(this, "cmdSearchRevenue");
    txtRevenueName = entryBox(this, "txtRevenueName");
    // This box only shows what the look-up found; entry() does not read it.
    txtRevenueName->setReadOnly(true);
    dtpPeriod = support::datePicker(this, QStringLiteral("dtpPeriod"));
    txtAmount = entryBox(this, "txtAmount");
    controls::installAmountBox(txtAmount);
    txtQuantity = entryBox(this, "txtQuantity");
    controls::installRateBox(txtQuantity);
    cmdSave = support::button(this, QStringLiteral("&Save "), QStringLiteral("cmdSave"));
    cmdCancel = support::button(this, QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"));

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Occupant"), this), 0, 0);
    g->addWidget(txtDoctorID, 0, 1);
    g->addWidget(cmdSearchDoctor, 0, 2);
    g->addWidget(txtOccupant, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Revenue"), this), 1, 0);
    g->addWidget(txtRevenueID, 1, 1);
    g->addWidget(cmdSearchRevenue, 1, 2);
    g->addWidget(txtRevenueName, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Rental Period"), this), 2, 0);
    g->addWidget(dtpPeriod, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Amount"), this), 3, 0);
    g->addWidget(txtAmount, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Electricity:"), this), 4, 0);
    g->addWidget(new QLabel(QStringLiteral("Watts"), this), 5, 0);
    g->addWidget(txtQuantity, 5, 1);
    g->setColumnStretch(3, 1);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(cmdSave);
    bar->addWidget(cmdCancel);
    auto* page = new QVBoxLayout(this);
    page->addLayout(g);
    page->addStretch();
    page->addLayout(bar);

    connect(cmdSearchDoctor, &QToolButton::clicked, this, [this] { cmdSearchDoctor_Click(); });
    connect(cmdSearchRevenue, &QToolButton::clicked, this, [this] { cmdSearchRevenue_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { unload(); });
}

void frmIndividualAssess::formLoad() { dtpPeriod->setDate(ui::now().date()); }

// The boxes change only when a doctor was chosen and loaded. After a cancelled dialog or a failed
// load they keep what the user had typed.
void frmIndividualAssess::cmdSearchDoctor_Click()
{
    clsDoctor doctor;
    if (doctor.SearchDoctor(txtDoctorID->text().trimmed())) {
        txtDoctorID->setText(doctor.code);
        txtOccupant->setText(doctor.Description);
    }
}

// Works as the doctor's look-up does, with the revenue code as the starting text.
void frmIndividualAssess::cmdSearchRevenue_Click()
{
    clsRevenue revenue;
    if (revenue.SearchRevenue(txtRevenueID->text().trimmed())) {
        txtRevenueID->setText(revenue.code);
        txtRevenueName->setText(revenue.Description);
    }
}

// The texts are taken raw; trimming and parsing are left to IndividualEntry. The user is the
// employee code of the session, not something typed.
IndividualEntry frmIndividualAssess::entry() const
{
    return IndividualEntry{txtDoctorID->text(), txtOccupant->text(), txtRevenueID->text(), dtpPeriod->date(),
                           txtAmount->text(),   txtQuantity->text(), support::employeeCode()};
}

void frmIndividualAssess::cmdSave_Click()
{
    const IndividualEntry e = entry();
    // The entry is a snapshot taken before the question, so what was checked is exactly what is
    // sent.
    if (const auto refused = e.refusal()) {
        ui::msgBox(refused->message, ui::Exclamation, QStringLiteral("Rental Assessment Entry"));
        control<QWidget>(refused->box)->setFocus();
        return;
    }
    if (ui::msgBox(QStringLiteral("Please check entries before saving. Proceed?"), ui::YesNo) != ui::Answer::Yes)
        return;
    bool changed = false;
    try {
        // There are three outcomes: an exception is a failed save, false means the server changed
        // nothing, true means the line was stored. Only the last one clears the boxes, so that the
        // user can correct the entry after the other two.
        changed = saveLines(support::connection(), {e.statement()});
    } catch (const db::Error& err) {
        app::reportDatabaseError(QStringLiteral("The assessment line could not be saved."), err, QString(), u"rentals");
        return;
    }
    if (!changed) {
        ui::msgBox(QStringLiteral("Nothing was changed: the month already stands charged with that amount."), ui::Information,
                   QStringLiteral("Information"));
        return;
    }
    ui::msgBox(QStringLiteral("Data was successfully saved."), ui::Information, QStringLiteral("Information"));
    ClearEntry();
}

// The amount goes back to "0", which refusal() turns down, so the next line cannot be saved until
// an amount is typed.
void frmIndividualAssess::ClearEntry()
{
    txtDoctorID->clear();
    txtOccupant->clear();
    txtRevenueID->clear();
    txtRevenueName->clear();
    dtpPeriod->setDate(ui::now().date());
    txtAmount->setText(QStringLiteral("0"));
    txtQuantity->clear();
}

void OpenIndividualAssess() { ui::form<frmIndividualAssess>().showModal(); }

} // namespace rentals
