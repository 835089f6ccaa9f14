/*
 * Drives the window that issues a refund voucher or reopens an issued one to correct and reprint
 * it. The opener hands in the admission and its bill, and a negative bill is the excess that may
 * be refunded. From there New Refund or a search fills the boxes and sets m_new, the flag that
 * decides whether saving posts a new voucher or stores the found one again. Choosing a type sets
 * the voucher's letter and opens or closes the doctor boxes, whose look-up can split the amount
 * into payment and tax. Saving gathers the boxes into a RefundVoucher, hands it to
 * RefundVoucherPosting, then prints from the number, letter and ID the window now holds. The
 * snapshot in m_loaded is taken again at the end of each successful start, search and save, so
 * Exit compares against that point.
 */
#include "payments/refund_voucher.h"
#include "app/database_error.h"
#include "app/modar.h"
#include "app/modvelk.h"
#include "app/modvelk_routines.h"
#include "app/number_series.h"
#include "app/report_output.h"
#include "payments/allocation_payment.h"
#include "payments/refund_voucher_posting.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/suite/code_search.h"
#include "platform/suite/current_user.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/unsaved_entries.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_catalog.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

namespace payments {

QString searchRefundVoucherStatement(const QString& number)
{
    return QStringLiteral("Billing..sp_Billing_Search_Refund_Voucher ") + db::quoted(number);
}

// The code is trimmed here because callers pass the box's text as typed.
QString doctorWithHoldingStatement(const QString& doctor)
{
    return QStringLiteral("Billing..spVelk_SearchDoctorWithHolding ") + db::quoted(doctor.trimmed());
}

namespace {

// One refund type: the radio button's caption, the letter stored with the voucher, the description
// proposed for it, and whether it is paid to a doctor and so needs the doctor boxes.
struct RefundType {
    const char* caption;
    const char* letter;
    const char* description;
    bool doctor;
};
// The position in this table is the option index used by the radio buttons, ChooseType,
// typeDescription and indexOfLetter, so a row moved or added must be matched in all of them and in
// the size 7. The letter D has no row of its own: it is type C with tax withheld, which CheckTax
// sets and indexOfLetter maps back.
const RefundType kRefundTypes[7] = {
    {"&Hospital Payment", "A", "", false},
    {"&Medicare Payment", "B", "", false},
    {"P&rof. Fee Payment", "C", "", true},
    {"Excess payment for Special Procedures and others (done outside the Hospital)", "H", "PAYMENT FOR SPECIAL PROCEDURES", false},
    {"Payment for Hospital Lithotripter", "E", "PAYMENT TO BRANTOK", false},
    {"Payment for Doctor's Materials", "F", "PAYMENT FOR DOCTOR`S MATERIALS & SUPPLIES", true},
    {"Payment for Doctor's Medicines", "G", "PAYMENT FOR DOCTOR`S MEDICINES", true},
};

const QString kTotalTooHigh = QStringLiteral("Total of Payment and WithHolding Tax cannot be greater than Refund Amount.");

// A box's amount as the window reads it: its "####0.00" form, 0 when that is no number.
db::Currency amountOf(const QLineEdit* box) { return ModAR::ToCurrency(ModVELK::FormatAmount(box->text(), 1)); }

// Turns a stored letter back into an option index, for example "H" into 3. "D" gives 2, the
// professional fee row, since it is "C" with tax withheld. An unknown or empty letter gives -1,
// which must not be used as an index.
int indexOfLetter(const QString& letter)
{
    if (letter == QLatin1String("D"))
        return 2;
    for (int i = 0; i < 7; ++i)
        if (letter == QLatin1String(kRefundTypes[i].letter))
            return i;
    return -1;
}

QLineEdit* amountBox(QWidget* parent, const char* name)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    b->setAlignment(Qt::AlignRight);
    return b;
}

} // namespace

// The index is not checked and must be 0 to 6.
QString frmRefundVoucher::typeDescription(int index) { return QLatin1String(kRefundTypes[index].description); }

// Builds the controls first and wires the checks and buttons last, since the leave checks and
// connections need the finished widgets. The window is not usable for saving yet: InitializeParms
// must supply the admission before New Refund has anything to refund.
frmRefundVoucher::frmRefundVoucher() : ui::Form(QStringLiteral("frmRefundVoucher"))
{
    setWindowTitle(QStringLiteral("Refund Voucher"));
    auto* top = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("R.V. No."), this), 0, 0);
    txtRvNum = new QLineEdit(this);
    txtRvNum->setObjectName(QStringLiteral("txtRvNum"));
    txtRvNum->setMaxLength(12);
    head->addWidget(txtRvNum, 0, 1);
    cmdSearch = new QPushButton(QStringLiteral("..."), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setFixedWidth(ui::twipsToPixels(400));
    head->addWidget(cmdSearch, 0, 2);
    head->addWidget(new QLabel(QStringLiteral("Net Hospital Bill"), this), 0, 3);
    lblExcess = new QLabel(this);
    lblExcess->setObjectName(QStringLiteral("lblExcess"));
    lblExcess->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblExcess->setMinimumWidth(ui::twipsToPixels(1500));
    head->addWidget(lblExcess, 0, 4);
    head->addWidget(new QLabel(QStringLiteral("Amount to Refund"), this), 1, 0);
    txtAmount = amountBox(this, "txtAmount");
    head->addWidget(txtAmount, 1, 1);
    top->addLayout(head);

    frameRefundType = new QGroupBox(QStringLiteral(" Refund Type (Excess In) "), this);
    frameRefundType->setObjectName(QStringLiteral("frameRefundType"));
    auto* types = new QVBoxLayout(frameRefundType);
    for (int i = 0; i < 7; ++i) {
        optRefundType[i] = new QRadioButton(QLatin1String(kRefundTypes[i].caption), frameRefundType);
        optRefundType[i]->setObjectName(ui::controlName(QStringLiteral("optRefundType"), i));
        types->addWidget(optRefundType[i]);
        // The clicked signal comes from the user's click and not from setChecked, so ChooseType
        // can check the button itself without being called a second time.
        connect(optRefundType[i], &QRadioButton::clicked, this, [this, i] { ChooseType(i); });
    }
    auto* spec = new QHBoxLayout;
    spec->addWidget(new QLabel(QStringLiteral("Description"), frameRefundType));
    txtSpecification = new QLineEdit(frameRefundType);
    txtSpecification->setObjectName(QStringLiteral("txtSpecification"));
    txtSpecification->setMaxLength(60);
    spec->addWidget(txtSpecification, 1);
    types->addLayout(spec);
    top->addWidget(frameRefundType);

    frameDoctor = new QGroupBox(QStringLiteral(" Doctor "), this);
    frameDoctor->setObjectName(QStringLiteral("frameDoctor"));
    auto* doc = new QGridLayout(frameDoctor);
    doc->addWidget(new QLabel(QStringLiteral("Doctor"), frameDoctor), 0, 0);
    txtDoctor = new QLineEdit(frameDoctor);
    txtDoctor->setObjectName(QStringLiteral("txtDoctor"));
    doc->addWidget(txtDoctor, 0, 1);
    cmdDoctorHelp = new QPushButton(QStringLiteral("..."), frameDoctor);
    cmdDoctorHelp->setObjectName(QStringLiteral("cmdDoctorHelp"));
    cmdDoctorHelp->setFixedWidth(ui::twipsToPixels(400));
    doc->addWidget(cmdDoctorHelp, 0, 2);
    doc->addWidget(new QLabel(QStringLiteral("Name"), frameDoctor), 1, 0);
    lblDoctor = new QLabel(frameDoctor);
    lblDoctor->setObjectName(QStringLiteral("lblDoctor"));
    doc->addWidget(lblDoctor, 1, 1, 1, 2);
    doc->addWidget(new QLabel(QStringLiteral("Payment"), frameDoctor), 2, 0);
    txtPayment = amountBox(frameDoctor, "txtPayment");
    doc->addWidget(txtPayment, 2, 1);
    doc->addWidget(new QLabel(QStringLiteral("W/ Tax"), frameDoctor), 3, 0);
    txtWithHoldingTax = amountBox(frameDoctor, "txtWithHoldingTax");
    doc->addWidget(txtWithHoldingTax, 3, 1);
    top->addWidget(frameDoctor);

    auto* who = new QGridLayout;
    who->addWidget(new QLabel(QStringLiteral("Recipient"), this), 0, 0);
    txtRecipient = new QLineEdit(this);
    txtRecipient->setObjectName(QStringLiteral("txtRecipient"));
    txtRecipient->setMaxLength(30);
    who->addWidget(txtRecipient, 0, 1);
    who->addWidget(new QLabel(QStringLiteral("Relationship"), this), 1, 0);
    txtRelationship = new QLineEdit(this);
    txtRelationship->setObjectName(QStringLiteral("txtRelationship"));
    txtRelationship->setMaxLength(30);
    who->addWidget(txtRelationship, 1, 1);
    top->addLayout(who);

    auto* note = new QLabel(QStringLiteral("Enter REFUND VOUCHER to EDIT / REPRINT. Click NEW REFUND to issue new refund, "
                                           "otherwise Click EXIT or Press Alt + X to Close Form."),
                            this);
    note->setWordWrap(true);
    top->addWidget(note);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdNew = new QPushButton(QStringLiteral("&New Refund"), this);
    cmdNew->setObjectName(QStringLiteral("cmdNew"));
    cmdIssue = new QPushButton(QStringLiteral("&Save / Print"), this);
    cmdIssue->setObjectName(QStringLiteral("cmdIssue"));
    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    for (QPushButton* b : {cmdNew, cmdIssue, cmdExit})
        buttons->addWidget(b);
    top->addLayout(buttons);

    // Nothing can be entered or saved until New Refund or a search opens these again. Save / Print
    // is enabled in just two places: when a type is chosen and when a voucher is found.
    txtAmount->setEnabled(false);
    frameRefundType->setEnabled(false);
    frameDoctor->setEnabled(false);
    cmdIssue->setEnabled(false);

    new ui::LeaveCheck(txtAmount, [this] { return CheckAmount(); }, {cmdExit});
    new ui::LeaveCheck(txtPayment, [this] { return CheckPayment(); }, {cmdExit});
    new ui::LeaveCheck(txtWithHoldingTax, [this] { return CheckTax(); }, {cmdExit});
    connect(cmdNew, &QPushButton::clicked, this, [this] { NewRefund(); });
    connect(cmdIssue, &QPushButton::clicked, this, [this] { SaveAndPrint(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] {
        // Escape and the close box press Exit too: a refund being typed is not lost without a question.
        if (!m_loaded.mayLeave(*this, windowTitle()))
            return;
        unload();
    });
    connect(cmdSearch, &QPushButton::clicked, this, [this] { Search(); });
    // Enter in a blank number box does nothing, while the "..." button searches with whatever the
    // box holds.
    connect(txtRvNum, &QLineEdit::returnPressed, this, [this] {
        if (ModVELK::TrimLength(txtRvNum->text()) > 0)
            Search();
    });
    connect(cmdDoctorHelp, &QPushButton::clicked, this, [this] { DoctorLookUp(); });
    connect(txtDoctor, &QLineEdit::returnPressed, this, [this] { DoctorLookUp(); });
    // The "..." button looks the doctor up on its own click: it takes no focus, so that a click
    // on it is no leave of the box (the look-up would run twice).
    cmdDoctorHelp->setFocusPolicy(Qt::NoFocus);
    // The check always returns true, so a doctor who cannot be found does not hold the focus in
    // the box.
    new ui::LeaveCheck(txtDoctor, [this] { TakeTypedDoctor(); return true; }, {cmdExit});
}

// Keeps the opener's admission and bill and forgets the last doctor, so a doctor or tax from an
// earlier admission is not proposed for this one. The bill keeps its sign: -1500 means 1500 may be
// refunded, and zero or more means nothing may. Save / Print goes off until a type is chosen or a
// voucher found.
void frmRefundVoucher::InitializeParms(const QString& pstrIDNum, const QString& pstrHospNum, const QString& pstrAccountNum,
                                       db::Currency pdblHospitalBill)
{
    m_idNum = pstrIDNum;
    m_hospNum = pstrHospNum;
    m_accountNum = pstrAccountNum;
    m_hospitalBill = pdblHospitalBill;
    m_rememberDoctor.clear();
    m_rememberName.clear();
    m_rememberPayment = m_rememberTax = QStringLiteral("0.00");
    cmdIssue->setEnabled(false);
}

void frmRefundVoucher::LoadForm() { showModal(); }

// The excess as New Refund proposes it: a bill of zero or more leaves nothing to refund.
static QString excessText(db::Currency bill)
{
    return bill.isNegative() ? (-bill).grouped() : QStringLiteral("0.00");
}

// Starts a new voucher for the opener's admission. The voucher's IDs are copied afresh because a
// search may have replaced them with those of another admission, or cleared them.
void frmRefundVoucher::NewRefund()
{
    m_vIDNum = m_idNum;
    m_vAccountNum = m_accountNum;
    m_vHospNum = m_hospNum;
    lblExcess->setText(m_hospitalBill.grouped());
    m_new = true;
    std::optional<qint64> next;
    try {
        // This only establishes that the counter exists before the user types anything; the value
        // is not shown or kept. The voucher's number comes from postNew at saving. A database
        // error leaves the window open, while a missing counter closes it.
        next = ModVELK::NextRefundVoucherCounter(sharedConnection());
    } catch (const db::Error& e) {
        m_new = false;
        app::reportDatabaseError(QStringLiteral("A new refund could not be started."), e, QStringLiteral("Warning"), u"payments");
        return;
    }
    if (!next) {
        ui::msgBox(RefundVoucherPosting::kCounterMissing, ui::Critical, QStringLiteral("Information"));
        unload();
        return;
    }
    // A placeholder until SaveAndPrint puts the drawn number in its place. The box is read-only
    // meanwhile so that it cannot be typed over.
    txtRvNum->setText(QStringLiteral("NEW"));
    txtRvNum->setReadOnly(true);
    txtAmount->setReadOnly(false);
    txtAmount->setEnabled(true);
    frameRefundType->setEnabled(true);
    txtAmount->setText(excessText(m_hospitalBill));
    if (isVisible() && txtAmount->isVisible())
        txtAmount->setFocus();
    // Reached only when the counter was found, so after a database error New Refund can still be
    // pressed again.
    cmdNew->setEnabled(false);
    // Taken after the proposed amount is filled in, so that the proposal itself does not count as
    // an unsaved entry.
    m_loaded.take(*this);
}

// Resets the boxes that depend on the type, then fills them for the chosen one. It runs on a click
// and also from Search, which must therefore write the stored values after calling it.
void frmRefundVoucher::ChooseType(int index)
{
    frameDoctor->setEnabled(false);
    txtDoctor->clear();
    lblDoctor->clear();
    txtSpecification->clear();
    txtPayment->setText(QStringLiteral("0.00"));
    txtWithHoldingTax->setText(QStringLiteral("0.00"));
    // The letter is taken from the table again on each choice, so a "D" set for withheld tax goes
    // back to "C" here until CheckTax sees a positive tax again.
    m_letter = QLatin1String(kRefundTypes[index].letter);
    txtSpecification->setText(QLatin1String(kRefundTypes[index].description));
    optRefundType[index]->setChecked(true);
    frameDoctor->setEnabled(kRefundTypes[index].doctor);
    cmdIssue->setEnabled(true);
    // The last doctor found and the last split are put back, so changing from fees to materials,
    // even by way of a type without a doctor, needs no second look-up. The restored code equals
    // m_rememberDoctor, so leaving the box does not start one either.
    if (kRefundTypes[index].doctor) {
        txtDoctor->setText(m_rememberDoctor);
        lblDoctor->setText(m_rememberName);
        txtPayment->setText(m_rememberPayment);
        txtWithHoldingTax->setText(m_rememberTax);
        txtDoctor->setFocus();
    }
}

void frmRefundVoucher::TakeTypedDoctor()
{
    // Nothing is looked up when the type has no doctor, when the box is blank, or when the code is
    // the one last found. The last test keeps the tax question from being asked again after Enter
    // or the "..." button has already handled the code.
    if (!frameDoctor->isEnabled() || txtDoctor->text().trimmed().isEmpty() || txtDoctor->text() == m_rememberDoctor)
        return;
    DoctorLookUp(false);
}

// Looks the doctor up, asks about withholding, and splits the refund amount into payment and tax.
// The results go into the boxes and into the m_remember fields, which ChooseType and
// TakeTypedDoctor rely on.
void frmRefundVoucher::DoctorLookUp(bool moveOn)
{
    suite::clsCodeSearch& search = *ModVELK::CodeSearch;
    bool found = false;
    try {
        search.setSearchMode(true);
        found = search.SearchListing(txtDoctor->text(), suite::clsCodeSearch::Doctor);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The doctor could not be looked up."), e, QString(), u"payments");
    }
    if (found) {
        // The box takes the code the search returned, and that same text is remembered, so that
        // TakeTypedDoctor finds the two equal.
        txtDoctor->setText(search.DoctorRecord.ResultCode);
        m_rememberDoctor = txtDoctor->text();
        lblDoctor->setText(QStringLiteral("DR. ") + search.DoctorRecord.LastName + QStringLiteral(", ") +
                           search.DoctorRecord.FirstName);
        m_rememberName = lblDoctor->text();
    }
    const bool withhold = ui::msgBox(QStringLiteral("Do you wish to withhold tax?"), ui::YesNo | ui::Critical) == ui::Answer::Yes;
    // The starting split is the whole amount as payment and no tax. It stands when the answer is
    // no, when the doctor has no withholding row, or when the query fails.
    txtPayment->setText(txtAmount->text());
    txtWithHoldingTax->setText(QStringLiteral("0.00"));
    if (withhold) {
        try {
            db::Recordset rs = sharedConnection().open(doctorWithHoldingStatement(txtDoctor->text()));
            if (!rs.eof()) {
                const db::Currency amount = amountOf(txtAmount);
                // The doctor's rate is a fraction (0.1 for 10 %), taken to four decimals as the
                // disbursement desk takes it.
                const db::Currency rate = rs.field(QStringLiteral("WithHoldTax")).toCurrency();
                // The stored fraction is multiplied by 100 because withholdingAt is given a
                // percentage: 0.1 is passed as 10, so an amount of 1000 gives a tax of 100 and
                // leaves a payment of 900.
                txtWithHoldingTax->setText(db::withholdingAt(amount, rate * 100).grouped());
                // The tax is read back from its box, so the payment is what remains after the
                // figure the user sees, and the two add up to the amount.
                txtPayment->setText((amount - amountOf(txtWithHoldingTax)).grouped());
            }
            rs.close();
        } catch (const db::Error& e) {
            app::reportDatabaseError(QStringLiteral("The doctor could not be looked up."), e, QString(), u"payments");
        }
    }
    m_rememberPayment = txtPayment->text();
    m_rememberTax = txtWithHoldingTax->text();
    // On a leave or during saving the focus is already where it belongs, and moving it would pull
    // the user away.
    if (!moveOn)
        return;
    if (withhold)
        txtPayment->setFocus();
    else
        txtRecipient->setFocus();
}

// amountOf gives 0 for text that is no number, so blank, unreadable, zero and negative entries all
// end in this one message. The upper limit, the excess, is tested in SaveAndPrint.
bool frmRefundVoucher::CheckAmount()
{
    if (amountOf(txtAmount).isPositive())
        return true;
    ui::msgBox(QStringLiteral("Amount is required."), ui::Critical, QStringLiteral("Warning!"));
    txtAmount->setText(excessText(m_hospitalBill));
    return false;
}

bool frmRefundVoucher::CheckPayment()
{
    // This test has to come first: amountOf would turn an unreadable payment into 0, which could
    // then pass the total check.
    if (!db::isNumeric(txtPayment->text())) {
        ui::msgBox(QStringLiteral("Payment is invalid."), ui::Critical, QStringLiteral("Warning!"));
        return false;
    }
    // The sums are compared as whole ten-thousandths, so no rounding enters. With an amount of
    // 1000 and a tax of 100, a payment of 900 passes (10000000 against 9000000 + 1000000) and
    // 900.01 is refused. A total below the amount is accepted.
    if (amountOf(txtAmount).tenThousandths() < amountOf(txtPayment).tenThousandths() + amountOf(txtWithHoldingTax).tenThousandths()) {
        ui::msgBox(kTotalTooHigh, ui::Critical, QStringLiteral("Warning!"));
        txtPayment->setText(txtAmount->text());
        return false;
    }
    return true;
}

// Applies the same number and total tests as CheckPayment but resets the tax to zero instead of
// the payment. It also settles the letter, so it has to run before the voucher is gathered for
// saving.
bool frmRefundVoucher::CheckTax()
{
    if (!db::isNumeric(txtWithHoldingTax->text())) {
        ui::msgBox(QStringLiteral("WithHolding tax is invalid."), ui::Critical, QStringLiteral("Warning!"));
        return false;
    }
    if (amountOf(txtAmount).tenThousandths() < amountOf(txtPayment).tenThousandths() + amountOf(txtWithHoldingTax).tenThousandths()) {
        ui::msgBox(kTotalTooHigh, ui::Critical, QStringLiteral("Warning!"));
        txtWithHoldingTax->setText(QStringLiteral("0.00"));
        return false;
    }
    // A professional fee with tax withheld is stored under its own letter. Doctor's materials and
    // medicines keep F and G whatever the tax.
    if (amountOf(txtWithHoldingTax).isPositive() && m_letter == QLatin1String("C"))
        m_letter = QStringLiteral("D");
    return true;
}

// Checks a new voucher, posts it or stores a found one again, then prints. The boxes of a found
// voucher are not checked, since its amount, type and doctor are closed to editing.
void frmRefundVoucher::SaveAndPrint()
{
    // A new voucher's boxes are checked again as they stand: Alt+S may press the button with the
    // focus still in a box, before its own check ran (the doctor's look-up included).
    if (m_new) {
        // The look-up goes first because it rewrites the payment and the tax, which the checks
        // below must see in their final form.
        TakeTypedDoctor();
        if (!CheckAmount()) {
            txtAmount->setFocus();
            return;
        }
        if (frameDoctor->isEnabled()) {
            if (!CheckPayment()) {
                txtPayment->setFocus();
                return;
            }
            if (!CheckTax()) {
                txtWithHoldingTax->setFocus();
                return;
            }
        }
        // With a bill of -1500 an amount of 1500 passes and 1500.01 is refused. A bill of zero or
        // more gives an excess of zero, so any positive amount is refused. Found vouchers skip
        // this, as the bill is that of the opener's admission and the voucher may belong to
        // another.
        const db::Currency excess = m_hospitalBill.isNegative() ? -m_hospitalBill : db::Currency{};
        if (amountOf(txtAmount) > excess) {
            ui::msgBox(QStringLiteral("The refund amount cannot be greater than the excess payment of ") +
                           excess.grouped() + QLatin1Char('.'),
                       ui::Critical, QStringLiteral("Warning!"));
            txtAmount->setFocus();
            return;
        }
    }
    RefundVoucher v;
    v.isNew = m_new;
    v.number = txtRvNum->text();
    // The IDs are the voucher's own, which after a search can differ from the opener's.
    v.IDNum = m_vIDNum;
    v.HospNum = m_vHospNum;
    v.AccountNum = m_vAccountNum;
    v.amount = amountOf(txtAmount);
    v.payment = amountOf(txtPayment);
    v.tax = amountOf(txtWithHoldingTax);
    v.letter = m_letter;
    v.doctor = txtDoctor->text();
    v.description = txtSpecification->text();
    v.recipient = txtRecipient->text();
    v.relationship = txtRelationship->text();
    v.user = ModVELK::CurrentUser ? ModVELK::CurrentUser->employeecode() : QString();
    const RefundVoucherPosting posting(v);
    QString error;
    if (m_new) {
        QString number;
        bool counterMissing = false, refused = false;
        if (!posting.postNew(sharedConnection(), &number, &error, &counterMissing, &refused)) {
            // Nothing was kept: the box still reads "NEW" and a retry draws again.
            if (refused)
                ui::msgBox(error, ui::Information, QStringLiteral("Information"));
            else if (counterMissing)
                ui::msgBox(error, ui::Critical, QStringLiteral("Information"));
            else
                ui::msgBox(error + QStringLiteral(". Data is not successfully saved. Please try again."), ui::Critical,
                           QStringLiteral("Warning"));
            return;
        }
        // The number must be in the box before PrintVoucher runs, because the report is asked for
        // by the box's text.
        txtRvNum->setText(number);
        ui::msgBox(QStringLiteral("Data was successfully saved."), ui::Information, QStringLiteral("Information"));
    } else if (!posting.storeAgain(sharedConnection(), &error)) {
        ui::msgBox(error + QStringLiteral(". Data is not successfully saved. Please try again."), ui::Critical,
                   QStringLiteral("Warning"));
        return;
    }
    // The posting's letter replaces the window's, so the report is asked for the same letter that
    // the posting holds.
    m_letter = posting.letter();
    // PrintVoucher reports database errors itself, so a failed printout does not undo the save:
    // the lines below still run, and the voucher can be printed again with Save / Print.
    PrintVoucher();
    txtRvNum->setReadOnly(false);
    // From here the window holds an issued voucher: pressing Save / Print again goes through
    // storeAgain and draws no second number.
    m_new = false;
    m_loaded.take(*this);
}

// Prints from the window's present state, so the number box, m_letter and m_vIDNum must already
// describe the stored voucher. The report receives them in this order.
void frmRefundVoucher::PrintVoucher()
{
    try {
        ModVELK::LoadReport(ModVELK::ReportFile(QStringLiteral("RefundVoucher.rpt")),
                            {db::Value(txtRvNum->text()), db::Value(m_letter), db::Value(m_vIDNum)});
        ModVELK::ShowReport(false, QStringLiteral("Refund Voucher"), false, true);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The voucher could not be printed."), e, QStringLiteral("Warning"), u"payments");
    }
}

// Finds an issued voucher and shows it with just the recipient and relationship meant for
// correction. On success the window leaves the new-voucher state, and so it does when the number
// is unknown; a database error is reported.
void frmRefundVoucher::Search()
{
    try {
        db::Recordset rs = sharedConnection().open(searchRefundVoucherStatement(txtRvNum->text()));
        if (rs.eof()) {
            ui::msgBox(QStringLiteral("Refund Voucher No. does not exist."), ui::Information, QStringLiteral("Message"));
            // A new voucher starts only from New Refund: nothing here may be saved.
            frameRefundType->setEnabled(false);
            frameDoctor->setEnabled(false);
            cmdIssue->setEnabled(false);
            txtAmount->setReadOnly(false);
            m_vIDNum.clear();
            m_vAccountNum.clear();
            m_new = false;
            return;
        }
        auto text = [&](const char* f) { return rs.field(QLatin1String(f)).text(); };
        const db::Currency refund = rs.field(QStringLiteral("RefundAmount")).toCurrency();
        const db::Currency tax = rs.field(QStringLiteral("WithholdingTax")).toCurrency();
        txtRvNum->setText(text("VoucherNum"));
        m_vIDNum = text("IDNum");
        m_vHospNum = text("HospNum");
        m_vAccountNum = text("AccountNum");
        txtAmount->setText(refund.grouped());
        // Shown negated to match New Refund, where this label carries the bill itself: a refund of
        // 1000 appears as -1000.
        lblExcess->setText((-refund).grouped());
        const QString stored = text("RefundType").trimmed();
        // ChooseType clears the doctor, payment and tax boxes and may fill them from the
        // remembered doctor, so it has to run before the stored values are written below. With an
        // unknown letter no type is chosen.
        const int index = indexOfLetter(stored);
        if (index >= 0)
            ChooseType(index);
        // ChooseType has just set the table's letter, which for a stored "D" is "C". Putting the
        // stored letter back keeps the voucher under the one it was issued with.
        m_letter = stored;
        txtDoctor->setText(text("DoctorCode"));
        lblDoctor->setText(text("DoctorName"));
        // The stored amount is already net of the tax: it is what the doctor was paid.
        txtPayment->setText(refund.grouped());
        txtWithHoldingTax->setText(tax.grouped());
        txtRecipient->setText(text("Recipient"));
        txtRelationship->setText(text("Relationship"));
        rs.close();
        // These come after ChooseType, which opens the doctor frame for doctors' types. With both
        // frames off and the amount read-only, what was paid cannot be altered on an issued
        // voucher.
        frameRefundType->setEnabled(false);
        frameDoctor->setEnabled(false);
        txtAmount->setReadOnly(true);
        cmdIssue->setEnabled(true);
        m_new = false;
        txtRecipient->setFocus();
        // Taken last, so that filling the boxes from the record does not count as a change when
        // Exit is pressed.
        m_loaded.take(*this);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The voucher could not be found."), e, QStringLiteral("Warning"), u"payments");
    }
}

namespace {
// A namespace-scope object, so the entry is made during static initialisation, before the window
// is asked for. The name is the same one the constructor gives ui::Form, and the function makes a
// new window on each call.
const ui::CatalogEntry frmRefundVoucherEntry(QStringLiteral("frmRefundVoucher"),
                                             [] { return std::make_unique<frmRefundVoucher>(); });
} // namespace

} // namespace payments
