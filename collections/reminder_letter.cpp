/*
 * Runs the collection notice window: it loads the stored notice of the chosen kind or fills in
 * defaults, keeps the total at amount plus interest, then saves, prints and stamps the notice.
 * formLoad() or a click on a kind leads to optReminderOption_Click(), which sets the kind that
 * LoadNotice() asks for. Save collects the boxes through values(), checks them, stores them and
 * goes on to printNotice(). The opener has to set the admission, patient, address and bill fields
 * before the window loads. m_loaded is the shared picture of the boxes as last loaded or saved,
 * against which Cancel looks for typed changes.
 */
#include "collections/reminder_letter.h"
#include "app/database_error.h"
#include "app/modvelk.h"
#include "app/modvelk_routines.h"
#include "app/report_output.h"
#include "controls/amount_box.h"
#include "controls/date_picker.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "platform/suite/billing.h"
#include "platform/suite/current_user.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/unsaved_entries.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QEvent>

namespace collections {

namespace {

void noticeError(const QString& sentence, const db::Error& e)
{
    app::reportDatabaseError(sentence, e, QStringLiteral("Error"), u"collections");
}

QLineEdit* noticeBox(QWidget* parent, const QString& name, int maxLength, bool right = false)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    // A maxLength of 0, as the doctor boxes pass, leaves Qt's own limit in place; setMaxLength(0)
    // would let nothing be typed.
    if (maxLength > 0)
        b->setMaxLength(maxLength);
    if (right)
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return b;
}

controls::DatePicker* noticeDatePicker(QWidget* parent, const char* name)
{
    auto* d = new controls::DatePicker(parent);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

// Text that does not parse comes back unchanged, so an entry that is not an amount stays visible
// as typed.
QString noticeGroupedText(const QString& text)
{
    const auto c = db::Currency::parse(text.trimmed());
    return c ? c->grouped() : text;
}

// A null or empty column shows as 0.00 and never reaches toCurrency().
QString noticeGroupedValue(const db::Value& v)
{
    if (v.isNull() || v.isEmpty())
        return QStringLiteral("0.00");
    return v.toCurrency().grouped();
}

} // namespace

// Builds the boxes and their wiring without any account data: the opener sets its fields after
// construction, so whatever depends on them waits for formLoad().
frmReminderLetter::frmReminderLetter() : ui::Form(QStringLiteral("frmReminderLetter"))
{
    setWindowTitle(QStringLiteral("Collection Notice"));

    auto* options = new QGroupBox(QStringLiteral("Report Options"), this);
    options->setObjectName(QStringLiteral("fraOptions"));
    auto* o = new QGridLayout(options);
    // Two columns as the office knows them: first, second, third; demand, reminder, final.
    const int place[kNoticeOptions][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {1, 1}};
    // place gives the row and column by option index. In the second column option 5 stands in row
    // 1 and option 4 in row 2, so the order on screen is not the index order.
    for (int i = 0; i < kNoticeOptions; ++i) {
        auto* b = new QRadioButton(noticeOption(i).caption, options);
        b->setObjectName(QStringLiteral("optReminderOption_%1").arg(i));
        optReminderOption[size_t(i)] = b;
        o->addWidget(b, place[i][0], place[i][1]);
    }

    auto* patient = new QGroupBox(QStringLiteral("Patient Information"), this);
    patient->setObjectName(QStringLiteral("fraPatient"));
    lblAdmissionNum = new QLabel(patient);
    lblAdmissionNum->setObjectName(QStringLiteral("lblAdmissionNum"));
    lblPatientName = new QLabel(patient);
    lblPatientName->setObjectName(QStringLiteral("lblPatientName"));
    lblConfinement = new QLabel(patient);
    lblConfinement->setObjectName(QStringLiteral("lblConfinement"));
    auto* p = new QGridLayout(patient);
    p->addWidget(new QLabel(QStringLiteral("Adm. No."), patient), 0, 0);
    p->addWidget(lblAdmissionNum, 0, 1);
    p->addWidget(new QLabel(QStringLiteral("Name"), patient), 1, 0);
    p->addWidget(lblPatientName, 1, 1);
    p->addWidget(new QLabel(QStringLiteral("Confinement"), patient), 2, 0);
    p->addWidget(lblConfinement, 2, 1);
    p->setColumnStretch(1, 1);

    fraPayee = new QGroupBox(QStringLiteral("Payee Information"), this);
    fraPayee->setObjectName(QStringLiteral("fraPayee"));
    txtPayeeName = noticeBox(fraPayee, QStringLiteral("txtPayeeName"), 50);
    txtAddress1 = noticeBox(fraPayee, QStringLiteral("txtAddress1"), 50);
    txtAddress2 = noticeBox(fraPayee, QStringLiteral("txtAddress2"), 50);
    auto* y = new QGridLayout(fraPayee);
    const std::pair<const char*, QWidget*> payeeRows[] = {{"Name", txtPayeeName}, {"Address 1", txtAddress1}, {"Address 2", txtAddress2}};
    for (int r = 0; r < 3; ++r) {
        y->addWidget(new QLabel(QLatin1String(payeeRows[r].first), fraPayee), r, 0);
        y->addWidget(payeeRows[r].second, r, 1);
    }

    fraNotice = new QGroupBox(QStringLiteral("Notice Information"), this);
    fraNotice->setObjectName(QStringLiteral("fraNotice"));
    txtAmount = noticeBox(fraNotice, QStringLiteral("txtAmount"), 15, true);
    txtNoticeDate = noticeDatePicker(fraNotice, "txtNoticeDate");
    txtDueDate = noticeDatePicker(fraNotice, "txtDueDate");
    txtAccountAsOf = noticeDatePicker(fraNotice, "txtAccountAsOf");
    txtInterest = noticeBox(fraNotice, QStringLiteral("txtInterest"), 15, true);
    txtTotalAmount = noticeBox(fraNotice, QStringLiteral("txtTotalAmount"), 15, true);
    txtTotalAmountAsof = noticeDatePicker(fraNotice, "txtTotalAmountAsof");
    txtInterestFrom = noticeDatePicker(fraNotice, "txtInterestFrom");
    txtInterestTo = noticeDatePicker(fraNotice, "txtInterestTo");
    txtSettlement = noticeBox(fraNotice, QStringLiteral("txtSettlement"), 100);
    auto* n = new QGridLayout(fraNotice);
    // Puts a caption in one column and its box in the next, and returns both, so a group list can
    // show or hide the caption together with its box.
    auto field = [&](int row, int col, const char* caption, QWidget* w, int span = 1) {
        auto* l = new QLabel(QLatin1String(caption), fraNotice);
        n->addWidget(l, row, col);
        n->addWidget(w, row, col + 1, 1, span);
        return QList<QWidget*>{l, w};
    };
    field(0, 0, "Amount", txtAmount);
    lblStoredAmount = new QLabel(fraNotice);
    lblStoredAmount->setObjectName(QStringLiteral("lblStoredAmount"));
    lblStoredAmount->setWordWrap(true);
    lblStoredAmount->hide();
    // Row 6 lies below the last row of fields, and the label spans all four columns. It stays
    // hidden until reReadStoredAmount() has something to say.
    n->addWidget(lblStoredAmount, 6, 0, 1, 4);
    // The "As Of" date belongs to the interest group, so it comes and goes with the interest
    // fields although it stands beside the Amount.
    m_interestFields << field(0, 2, "As Of", txtAccountAsOf);
    field(1, 0, "Notice Date", txtNoticeDate);
    field(1, 2, "Due Date", txtDueDate);
    m_interestFields << field(2, 0, "Interest", txtInterest) << field(2, 2, "Total Amount", txtTotalAmount)
                     << field(3, 0, "Total Acct As Of", txtTotalAmountAsof) << field(4, 0, "Add'l Interest From", txtInterestFrom)
                     << field(4, 2, "To Date", txtInterestTo);
    m_settlementFields << field(5, 0, "Settlement", txtSettlement, 3);

    fraDoctors = new QGroupBox(QStringLiteral(" Doctor Transactions "), this);
    fraDoctors->setObjectName(QStringLiteral("fraDoctors"));
    auto* d = new QGridLayout(fraDoctors);
    d->addWidget(new QLabel(QStringLiteral("Doctor Name"), fraDoctors), 0, 0);
    d->addWidget(new QLabel(QStringLiteral("Amount"), fraDoctors), 0, 1);
    // Boxes 0 to 4 hold the names and 5 to 9 the fees, so doctor k has boxes k and k + 5. Box 7
    // lands in row 3 (7 % 5 + 1) and column 1 (7 / 5), beside name box 2.
    for (int i = 0; i < 10; ++i) {
        auto* b = noticeBox(fraDoctors, QStringLiteral("txtFileValue_%1").arg(i), 0, i >= 5);
        txtFileValue[size_t(i)] = b;
        d->addWidget(b, i % 5 + 1, i / 5);
    }
    d->setColumnStretch(0, 3);
    d->setColumnStretch(1, 1);
    const char* captions[4] = {"&Save   ", "&Cancel  ", "&OK       ", "&Doctors"};
    for (int i = 0; i < 4; ++i) {
        // The OK button is a child of the doctors' frame, so it shows and hides with it; the other
        // three belong to the window.
        auto* b = new QPushButton(QLatin1String(captions[i]), i == 2 ? static_cast<QWidget*>(fraDoctors) : this);
        b->setObjectName(QStringLiteral("cmdOptions_%1").arg(i));
        b->setFlat(true);
        cmdOptions[size_t(i)] = b;
    }
    d->addWidget(cmdOptions[2], 6, 1);
    fraDoctors->hide();
    setCancelButton(cmdOptions[1]);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOptions[3]);
    buttons->addStretch();
    buttons->addWidget(cmdOptions[0]);
    buttons->addWidget(cmdOptions[1]);
    auto* v = new QVBoxLayout(this);
    v->addWidget(options);
    v->addWidget(patient);
    v->addWidget(fraPayee);
    v->addWidget(fraNotice);
    v->addWidget(fraDoctors);
    v->addLayout(buttons);

    // These three amounts may be negative, because an account can stand in credit. The doctors'
    // fees below are installed without that allowance.
    controls::installAmountBox(txtAmount, controls::AmountSign::CreditAllowed);
    controls::installAmountBox(txtInterest, controls::AmountSign::CreditAllowed);
    controls::installAmountBox(txtTotalAmount, controls::AmountSign::CreditAllowed);
    for (int i = 5; i < 10; ++i)
        controls::installAmountBox(txtFileValue[size_t(i)]);

    // Names and addresses go on letters upper-cased and without apostrophes; the settlement
    // keeps its case.
    for (QLineEdit* b : {txtPayeeName, txtAddress1, txtAddress2})
        new ui::LeaveCheck(b, [b] {
            // The check tidies the text and returns true whatever was typed, so it does not refuse
            // an entry.
            b->setText(ModVELK::ReplaceQuote(b->text()).toUpper());
            return true;
        });
    new ui::LeaveCheck(txtSettlement, [this] {
        txtSettlement->setText(ModVELK::ReplaceQuote(txtSettlement->text()));
        return true;
    });
    new ui::LeaveCheck(txtAmount, [this] { return amountLeft(); }, {cmdOptions[1]});
    new ui::LeaveCheck(txtInterest, [this] { return interestLeft(); }, {cmdOptions[1]});
    // The notice and due dates are checked against each other at Save (noticeRefusal), never as
    // one of them is left: a check on leaving the notice date held the focus there, out of reach
    // of the due date that needed mending.
    for (QLineEdit* b : txtFileValue)
        b->installEventFilter(this);

    // clicked comes from the user's press, not from setChecked(). Code that selects a kind can
    // therefore set the button without loading the notice twice, but has to call
    // optReminderOption_Click() itself.
    for (int i = 0; i < kNoticeOptions; ++i)
        connect(optReminderOption[size_t(i)], &QRadioButton::clicked, this, [this, i] { optReminderOption_Click(i); });
    for (int i = 0; i < 4; ++i)
        connect(cmdOptions[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdOptions_Click(i); });
}

// Entering a doctor box selects its text, so a name or fee typed replaces the one shown.
bool frmReminderLetter::eventFilter(QObject* watched, QEvent* event)
{
    // The selection waits for the next turn of the event loop: when a mouse press brings the
    // focus, the press is handled after FocusIn and would undo a selection made here. With b as
    // the timer's context, nothing runs if the box is gone by then.
    if (event->type() == QEvent::FocusIn)
        if (auto* b = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, b, [b] { b->selectAll(); });
    return ui::Form::eventFilter(watched, event);
}

// At namespace scope the entry is constructed without a call from this window's code; the lambda
// makes a new form whenever it is called.
const ui::CatalogEntry frmReminderLetterEntry(QStringLiteral("frmReminderLetter"),
                                              [] { return std::make_unique<frmReminderLetter>(); });

db::Connection& frmReminderLetter::connection() const { return *ModVELK::CurrentUser->SQLCONNECTION(); }

// Today's date comes from HospitalInfo.CurDate instead of the workstation's clock, so a PC set
// wrong does not change the default dates.
QDate frmReminderLetter::serverDate() const { return db::parseDate(ModVELK::HospitalInfo.CurDate).date(); }

void frmReminderLetter::formLoad()
{
    const QString site = ModVELK::HospitalInfo.ClientName;
    for (int i = 0; i < kNoticeOptions; ++i)
        optReminderOption[size_t(i)]->setVisible(siteShowsOption(site, i));
    lblPatientName->setText(PatientName);
    lblAdmissionNum->setText(AdmissionNumber);
    lblConfinement->setText(ConfinementDate);
    txtPayeeName->setText(PatientName);
    txtAddress1->setText(Address1);
    txtAddress2->setText(Address2);
    txtAmount->setText(HospitalBill.plain());
    for (QLineEdit* b : txtFileValue)
        b->clear();
    // The codes have no box of their own, so they are emptied together with the names and fees; a
    // leftover code would be saved beside another doctor's name.
    m_doctorCodes = {};
    cmdOptions[3]->setEnabled(false);
    // Until a kind is chosen the window shows the first notice's fields, the most common letter.
    ArrangeNoticeFields(QStringLiteral("FIRST"));
    const QDate today = serverDate();
    for (auto* d : {txtNoticeDate, txtDueDate, txtAccountAsOf, txtTotalAmountAsof, txtInterestFrom, txtInterestTo})
        d->setDate(today);
    // A failed read is reported and the window stays open with the defaults set above, so the
    // clerk can still choose a kind by hand.
    try {
        const db::Recordset rs = connection().open(NoticeStatements::searchReminderDate(AdmissionNumber), db::CursorType::Dynamic,
                                                   db::LockType::ReadOnly);
        if (!rs.eof()) {
            const int option = preselectedOption(rs[QStringLiteral("FirstReminderDate")], rs[QStringLiteral("SecondReminderdate")]);
            optReminderOption[size_t(option)]->setChecked(true);
            // setChecked() raises no clicked signal, so the notice of the preselected kind is
            // loaded by this direct call.
            optReminderOption_Click(option);
        }
    } catch (const db::Error& e) {
        ui::setMousePointer(ui::Pointer::Default);
        noticeError(QStringLiteral("The reminder dates of the account could not be read."), e);
    }
    // Taken last, so that filling the boxes does not count as typed work. It is needed here as
    // well for an account without a reminder row or with a failed read, where no kind was loaded.
    m_loaded.take(*this);
}

void frmReminderLetter::ArrangeNoticeFields(const QString& kindName)
{
    const QString name = kindName.toUpper();
    const bool interest = layoutShowsInterest(name);
    // A layout name outside the known ones leaves the fields as they are. For the known ones
    // exactly one group shows: the interest fields or the settlement.
    if (!interest && name != QLatin1String("FIRST") && name != QLatin1String("DEMAND") && name != QLatin1String("REMINDER"))
        return;
    for (QWidget* w : m_interestFields)
        w->setVisible(interest);
    for (QWidget* w : m_settlementFields)
        w->setVisible(!interest);
    // The hidden fields give their room back.
    fraNotice->adjustSize();
    adjustSize();
}

void frmReminderLetter::optReminderOption_Click(int index)
{
    const NoticeOption& o = noticeOption(index);
    cmdOptions[3]->setEnabled(false);
    ArrangeNoticeFields(o.layout);
    // Set before LoadNotice(), which asks the server by m_kind. m_option stays behind for
    // printNotice(), which takes the report and the reminder mark from it.
    m_kind = o.kindCode;
    m_option = index;
    if (!optReminderOption[size_t(index)]->isChecked())
        optReminderOption[size_t(index)]->setChecked(true);
    // The doctors' frame can be opened for the third loader alone; the button was switched off
    // above for the other kinds.
    if (o.loader == NoticeLoader::Third)
        cmdOptions[3]->setEnabled(true);
    try {
        LoadNotice(o.loader);
    } catch (const db::Error& e) {
        ui::setMousePointer(ui::Pointer::Default);
        noticeError(QStringLiteral("The notice could not be loaded."), e);
    }
    // Another kind shows that kind's notice as stored: nothing typed yet.
    m_loaded.take(*this);
}

void frmReminderLetter::LoadNotice(NoticeLoader loader)
{
    // The remark about a lowered amount belongs to the notice shown before, so it goes before the
    // next one is read.
    lblStoredAmount->clear();
    lblStoredAmount->hide();
    const db::Recordset rs = connection().open(NoticeStatements::load(AdmissionNumber, m_kind), db::CursorType::Dynamic,
                                               db::LockType::Optimistic);
    if (rs.eof()) {
        // Without a stored notice there is no stored amount to compare, so this path ends before
        // reReadStoredAmount().
        setDefaults(loader);
        return;
    }
    fillFromRecord(loader, rs);
    // The demand branch of fillFromRecord() takes no amount from the record, so the Amount box
    // does not hold a stored figure that could be lowered.
    if (loader != NoticeLoader::Demand)
        reReadStoredAmount();
}

// Payee, addresses and Amount are left as they stand, whether they came from formLoad() or from a
// notice shown earlier.
void frmReminderLetter::setDefaults(NoticeLoader loader)
{
    const QDate today = serverDate();
    for (auto* d : {txtNoticeDate, txtDueDate, txtAccountAsOf, txtInterestFrom, txtInterestTo, txtTotalAmountAsof})
        d->setDate(today);
    txtSettlement->clear();
    txtInterest->setText(QStringLiteral("0.00"));
    // With the interest at 0.00 the total equals the amount, so the amount's text is carried over
    // in grouped form.
    txtTotalAmount->setText(noticeGroupedText(txtAmount->text()));
    if (loader == NoticeLoader::Third) {
        // Cleared first because LoadProfessionalFees() writes only the rows it fills: with two
        // doctors found, rows 3 to 5 would otherwise keep earlier names and fees.
        for (QLineEdit* b : txtFileValue)
            b->clear();
        m_doctorCodes = {};
        LoadProfessionalFees();
    }
}

// The stored kinds name their columns differently, so the shared boxes are filled first and the
// switch reads the rest by loader. Boxes that a branch does not mention keep their contents.
void frmReminderLetter::fillFromRecord(NoticeLoader loader, const db::Recordset& rs)
{
    const auto text = [&](const char* column) { return rs[QLatin1String(column)].text(); };
    const auto date = [&](controls::DatePicker* picker, const char* column) {
        const db::Value v = rs[QLatin1String(column)];
        // A null or empty date leaves the picker at the date it already shows.
        if (!v.isNull() && !v.isEmpty())
            picker->setDate(v.toDate().date());
    };
    txtPayeeName->setText(text(loader == NoticeLoader::Demand ? "Addressee" : "PayeeName"));
    txtAddress1->setText(text("Address1"));
    txtAddress2->setText(text("Address2"));
    date(txtNoticeDate, "NoticeDate");
    date(txtDueDate, "DueDate");
    switch (loader) {
    case NoticeLoader::First:
        txtAmount->setText(noticeGroupedValue(rs[QStringLiteral("AmountDue")]));
        txtSettlement->setText(text("Settlement"));
        break;
    case NoticeLoader::Second:
        txtAmount->setText(noticeGroupedValue(rs[QStringLiteral("OutstandingAccount")]));
        txtInterest->setText(noticeGroupedValue(rs[QStringLiteral("Interest")]));
        date(txtInterestFrom, "StartDate");
        date(txtInterestTo, "EndDate");
        date(txtAccountAsOf, "OutstandingAccountAsOf");
        txtTotalAmount->setText(noticeGroupedValue(rs[QStringLiteral("TotalOutstandingAccount")]));
        date(txtTotalAmountAsof, "TotalOutstandingAccountAsOf");
        break;
    case NoticeLoader::Third:
        txtAmount->setText(noticeGroupedValue(rs[QStringLiteral("HospitalBill")]));
        txtInterest->setText(noticeGroupedValue(rs[QStringLiteral("Interest")]));
        date(txtInterestFrom, "InterestStartDate");
        date(txtInterestTo, "InterestEndDate");
        date(txtAccountAsOf, "OutstandingAccountAsOf");
        txtTotalAmount->setText(noticeGroupedValue(rs[QStringLiteral("TotalAccountDue")]));
        date(txtTotalAmountAsof, "TotalAccountDueAsOf");
        for (int k = 0; k < 5; ++k) {
            // Rows count from 0 here and from 1 in the column names: k = 0 reads Doctor1,
            // DoctorName1 and DoctorFee1 into code 0 and boxes 0 and 5.
            m_doctorCodes[size_t(k)] = rs[QStringLiteral("Doctor%1").arg(k + 1)].text();
            txtFileValue[size_t(k)]->setText(rs[QStringLiteral("DoctorName%1").arg(k + 1)].text());
            const db::Value fee = rs[QStringLiteral("DoctorFee%1").arg(k + 1)];
            // A missing fee leaves the box blank instead of showing a zero, so an unused row looks
            // unused.
            txtFileValue[size_t(k + 5)]->setText(fee.isNull() || fee.isEmpty() ? QString() : fee.toCurrency().plain());
        }
        break;
    case NoticeLoader::Demand:
        txtSettlement->setText(text("Settlement"));
        // Only the label takes the record's number; the AdmissionNumber that is saved and queried
        // stays the opener's.
        lblAdmissionNum->setText(text("IDNum").toUpper());
        break;
    }
}

// The two balances are added with their signs, so a credit on one side covers a debt on the other:
// 5,000.00 and -1,200.00 give 3,800.00. Load and save both measure by this sum.
db::Currency frmReminderLetter::owedNow() const
{
    const suite::AccountTotals t = suite::accountTotals(connection(), AdmissionNumber);
    return t.hospitalBalance + t.medicalFeeBalance;
}

void frmReminderLetter::reReadStoredAmount()
{
    // A stored notice's amount stood when it was saved; payments since then lower what the
    // account owes, and the notice is shown for what is owed now, the clerk told what it held.
    const auto stored = db::Currency::parse(txtAmount->text().trimmed());
    const db::Currency owed = owedNow();
    // An account in credit owes nothing, so the limit stops at zero and the Amount never becomes
    // negative here.
    const db::Currency due = owed.isNegative() ? db::Currency() : owed;
    // The amount is lowered but never raised: 10,000.00 stored against 7,500.00 owed becomes
    // 7,500.00, while 5,000.00 stored against 8,000.00 owed stays. Testing stored first also
    // guards the dereferences, here and in the message below.
    const bool lowered = stored && *stored > due;
    if (lowered) {
        txtAmount->setText(due.grouped());
        // The total loaded from the record was based on the higher amount, so it is worked out
        // again.
        showTotal();
    }
    lblStoredAmount->setText(lowered ? QStringLiteral("Amount lowered to what the account owes today; the notice holds %1.")
                                           .arg(stored->grouped())
                                     : QString());
    lblStoredAmount->setVisible(lowered);
}

void frmReminderLetter::LoadProfessionalFees()
{
    const db::Recordset rs = connection().open(NoticeStatements::professionalFees(AdmissionNumber), db::CursorType::Dynamic,
                                               db::LockType::ReadOnly);
    // The server names each doctor for the part of his fee the whole account still owes (the
    // one cap of the doctors' fees, shared with the notes' list); a doctor owed nothing has no row.
    const int doctorColumn = rs.fieldIndex(QStringLiteral("ItemID"));
    const int nameColumn = rs.fieldIndex(QStringLiteral("Reference"));
    const int amountColumn = rs.fieldIndex(QStringLiteral("Amount"));
    int k = 0;
    for (const auto& row : rs.rows()) {
        // The window has five doctor rows; once they are filled, further doctors are left out.
        if (k > 4)
            break;
        const db::Value v = row[size_t(amountColumn)];
        const db::Currency owed = v.isNull() || v.isEmpty() ? db::Currency() : v.toCurrency();
        if (!owed.isPositive())
            continue;
        m_doctorCodes[size_t(k)] = row[size_t(doctorColumn)].text();
        txtFileValue[size_t(k)]->setText(row[size_t(nameColumn)].text());
        txtFileValue[size_t(k + 5)]->setText(owed.grouped());
        // k advances only for a doctor who is shown, so skipped rows leave no gap: fees of 500, 0
        // and 300 fill rows 0 and 1.
        ++k;
    }
}

// A blank interest counts as zero, so 1,000.00 with no interest totals 1,000.00, and with 50.00 it
// totals 1,050.00. If either text cannot be read, the total keeps its last value.
void frmReminderLetter::showTotal()
{
    const auto amount = db::Currency::parse(txtAmount->text().trimmed());
    const QString interestText = txtInterest->text().trimmed();
    const auto interest = interestText.isEmpty() ? std::optional<db::Currency>(db::Currency()) : db::Currency::parse(interestText);
    if (amount && interest)
        txtTotalAmount->setText((*amount + *interest).grouped());
}

// True lets the entry stand, false sends the clerk back to the box. An entry that passes is
// regrouped before the total is worked out from it.
bool frmReminderLetter::amountLeft()
{
    const auto amount = db::Currency::parse(txtAmount->text().trimmed());
    if (txtAmount->text().trimmed().isEmpty() || !amount) {
        ui::msgBox(QStringLiteral("Invalid amount entered."), ui::Critical, QStringLiteral("Warning!"));
        txtAmount->setFocus();
        return false;
    }
    // Zero is questioned too, not just a negative amount. No is the default button, so pressing
    // Enter returns to the box instead of accepting the figure.
    if (!amount->isPositive()
        && ui::msgBox(QStringLiteral("Amount entered is less than zero.\nIs this correct?"),
                      ui::YesNo | ui::Question | ui::DefaultButton2, QStringLiteral("Warning!"))
               == ui::Answer::No) {
        txtAmount->setFocus();
        return false;
    }
    txtAmount->setText(amount->grouped());
    showTotal();
    return true;
}

// Stricter than showTotal(), which takes a blank as zero: here a blank interest is refused. A
// negative interest passes without a question.
bool frmReminderLetter::interestLeft()
{
    const auto interest = db::Currency::parse(txtInterest->text().trimmed());
    if (txtInterest->text().trimmed().isEmpty() || !interest) {
        ui::msgBox(QStringLiteral("Invalid amount entered."), ui::Critical, QStringLiteral("Warning!"));
        txtInterest->setFocus();
        return false;
    }
    txtInterest->setText(interest->grouped());
    showTotal();
    return true;
}

// Takes the boxes as they stand, hidden ones included, and converts nothing; the amounts travel as
// text to the checks, the statement and the report.
NoticeValues frmReminderLetter::values() const
{
    NoticeValues v;
    v.kindCode = m_kind;
    v.admissionNumber = AdmissionNumber;
    v.patientName = PatientName;
    v.confinement = lblConfinement->text();
    v.payeeName = txtPayeeName->text();
    v.address1 = txtAddress1->text();
    v.address2 = txtAddress2->text();
    v.dueDate = txtDueDate->date();
    v.noticeDate = txtNoticeDate->date();
    v.accountAsOf = txtAccountAsOf->date();
    v.totalAsOf = txtTotalAmountAsof->date();
    v.interestFrom = txtInterestFrom->date();
    v.interestTo = txtInterestTo->date();
    v.amount = txtAmount->text();
    v.interest = txtInterest->text();
    v.total = txtTotalAmount->text();
    v.settlement = txtSettlement->text();
    for (int k = 0; k < 5; ++k) {
        // The code comes from the last load and not from a box, so typing another name in the row
        // leaves the code unchanged.
        v.doctorCodes[size_t(k)] = m_doctorCodes[size_t(k)];
        v.doctorNames[size_t(k)] = txtFileValue[size_t(k)]->text();
        v.doctorFees[size_t(k)] = txtFileValue[size_t(k + 5)]->text();
    }
    v.employeeCode = ModVELK::CurrentUser->employeecode();
    v.employeeName = ModVELK::CurrentUser->employeename();
    return v;
}

void frmReminderLetter::focusRefused(const NoticeRefusal& r)
{
    QWidget* box = nullptr;
    switch (r.box) {
    case NoticeRefusal::Kind: box = optReminderOption[0]; break;
    case NoticeRefusal::Amount: box = txtAmount; break;
    case NoticeRefusal::Interest: box = txtInterest; break;
    case NoticeRefusal::Total: box = txtTotalAmount; break;
    case NoticeRefusal::DoctorFee:
        // A fee can be refused while its frame is hidden, and a hidden box cannot take the focus,
        // so the frame is shown first. Row 2, for example, means box 7.
        fraDoctors->show();
        box = txtFileValue[size_t(r.row + 5)];
        break;
    case NoticeRefusal::NoticeDate: box = txtNoticeDate; break;
    }
    const int style = r.box == NoticeRefusal::Kind || r.box == NoticeRefusal::Amount ? ui::OKOnly : ui::Critical;
    ui::msgBox(r.message, style, r.title);
    // The focus is set after the message is closed, because the message box takes it while it is
    // open.
    box->setFocus();
}

// False means that nothing was stored and the user has already been told why, so the caller needs
// no message of its own.
bool frmReminderLetter::SaveNotice()
{
    // The boxes as they stand (a shortcut may press Save with the focus still in a box): the
    // total follows the amount and interest, and every check runs again before anything is sent.
    showTotal();
    // Taken once, after the total is brought up to date, so that the values checked are exactly
    // the values sent.
    const NoticeValues v = values();
    if (const auto refusal = noticeRefusal(v)) {
        focusRefused(*refusal);
        return false;
    }
    try {
        // What the account owes is read again with the save: a payment since the window opened
        // lowers what a notice may demand.
        db::Transaction tx(connection());
        if (const auto beyond = noticeBeyondOwed(v, owedNow())) {
            // The transaction ends before the message appears; otherwise it would stay open on the
            // server for as long as the user leaves the message standing.
            tx.rollback();
            focusRefused(*beyond);
            return false;
        }
        connection().execute(NoticeStatements::update(v));
        tx.commit();
    } catch (const db::Error& e) {
        noticeError(QStringLiteral("The collection notice could not be saved."), e);
        return false;
    }
    ui::msgBox(QStringLiteral("Collection Notice is successfully saved."), ui::Information, QStringLiteral("Message"));
    return true;
}

void frmReminderLetter::printNotice()
{
    const NoticeOption& o = noticeOption(m_option);
    try {
        // The values are read from the boxes again, so the print shows what the window holds now.
        // It relies on nothing changing between the save and this call.
        ModVELK::LoadReport(ModVELK::ReportFile(o.reportFile), noticeReportValues(m_option, values()));
        ui::setMousePointer(ui::Pointer::Default);
        ModVELK::ShowReport(false, o.viewerCaption, false, true);
    } catch (const db::Error& e) {
        ui::setMousePointer(ui::Pointer::Default);
        noticeError(QStringLiteral("The notice could not be printed."), e);
        // Leaving here keeps a notice that failed to print from being stamped as a reminder given.
        return;
    }
    // A kind without a reminder mark has no date to stamp and is finished once shown.
    if (o.reminderMark.isEmpty())
        return;
    // Kept apart from the printing, so a failed stamp gets its own message and is not reported as
    // a failed print.
    try {
        connection().execute(NoticeStatements::reminderDate(AdmissionNumber, o.reminderMark));
    } catch (const db::Error& e) {
        noticeError(QStringLiteral("The reminder date could not be stamped."), e);
    }
}

void frmReminderLetter::cmdOptions_Click(int index)
{
    switch (index) {
    case 0:
        if (SaveNotice()) {
            // Taken before printing: the notice is stored by now, so Cancel need not ask about it
            // even if the print fails.
            m_loaded.take(*this);
            printNotice();
        }
        break;
    case 1:
        // Escape and the close box press Cancel too: typed work is not lost without a question.
        if (!m_loaded.mayLeave(*this, windowTitle()))
            return;
        unload();
        break;
    case 2:
        // OK stores nothing. It swaps the frames back, and the doctors' entries stay in their
        // boxes until Save collects them.
        fraDoctors->hide();
        fraPayee->show();
        fraNotice->show();
        cmdOptions[3]->setEnabled(true);
        break;
    case 3:
        // The button stays off while the doctors' frame is open; OK switches it on again.
        cmdOptions[3]->setEnabled(false);
        fraPayee->hide();
        fraNotice->hide();
        fraDoctors->show();
        txtFileValue[0]->setFocus();
        break;
    }
}

} // namespace collections
