#include "payments/allocation_payment.h"
#include "app/database_error.h"
#include "app/modvelk.h"
#include "app/modvelk_routines.h"
#include "controls/amount_box.h"
#include "controls/ctl_grid.h"
#include "controls/date_picker.h"
#include "ledger/ledger_statements.h"
#include "platform/db/connection.h"
#include "platform/db/currency.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/db/value.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QHash>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QMouseEvent>

namespace payments {

QString loadProfFeesStatement(const QString& admissionNumber)
{
    return QStringLiteral("Billing..sp_VELK_LoadProfFees ") + db::quoted(admissionNumber);
}

QString feeSharesStatement(const QString& admissionNumber, const QString& account)
{
    return loadProfFeesStatement(admissionNumber) + QStringLiteral(", ") + db::quoted(account.trimmed());
}

QString receiptDateStatement(const QString& docNum)
{
    return QStringLiteral("Select isnull(Transdate, getdate()) as TransDate from Billing..tbCashORMaster where refnum = ") +
           db::quoted(docNum.trimmed());
}

QString postingDateStatement(const QString& docNum)
{
    return QStringLiteral("Select isnull(Transdate, getdate()) as TransDate from Billing..tbVELKARTransdate  where refnum = ") +
           db::quoted(docNum.trimmed());
}

db::Connection& sharedConnection() { return *ModVELK::CurrentUser->SQLCONNECTION(); }

namespace {

const QString kInvalidAmount = QStringLiteral("Please enter a valid amount!");

// An amount as the window shows it: two decimals, no grouping, halves away from zero on the
// decimal digits.
QString twoDecimals(db::Currency value) { return value.twoDecimals(); }

// A box's figure as the window compares it with what it last worked out from: two decimals for
// a number, the text itself otherwise.
QString figureKey(const QLineEdit* b)
{
    const QString text = b->text().trimmed();
    return db::isNumeric(text) ? twoDecimals(db::Value(text).toCurrency()) : text;
}

// The withholding on an amount at a rate in percent, the amount first taken net of its 12 % VAT
// when asked: the office's one withholding routine, so that this window withholds what the
// posting, the reports and the other windows would.
db::Currency withholding(db::Currency amount, db::Currency percent, bool netOfVAT)
{
    return db::withholdingAt(amount, percent, netOfVAT ? db::Currency::fromWhole(12) : db::Currency());
}

QLineEdit* box(QWidget* parent, const QString& name, bool readOnly = true)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setReadOnly(readOnly);
    // Boxes only shown are left out of the Tab walk, which runs through what can be typed.
    if (readOnly)
        b->setFocusPolicy(Qt::ClickFocus);
    return b;
}

} // namespace

frmAllocationPayment::frmAllocationPayment() : ui::Form(QStringLiteral("frmAllocationPayment"))
{
    setWindowTitle(QStringLiteral("Allocation of Payment"));
    setMinimumWidth(ui::twipsToPixels(11000));
    auto* top = new QVBoxLayout(this);

    lblTitle = new QLabel(QStringLiteral("Allocation of Payment"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblSTitle = new QLabel(QStringLiteral("Allocation of Payment"), this);
    lblSTitle->setObjectName(QStringLiteral("lblSTitle"));
    ui::setHeadingFont(lblTitle);
    lblSTitle->hide(); // the title's shadow: same text, not laid out separately
    top->addWidget(lblTitle);

    // Admission information.
    auto* fraAdmission = new QGroupBox(QStringLiteral(" Admission Information "), this);
    auto* adm = new QGridLayout(fraAdmission);
    txtPaymentCode = box(fraAdmission, QStringLiteral("txtPaymentCode"));
    txtHospNum = box(fraAdmission, QStringLiteral("txtHospNum"));
    txtIDNum = box(fraAdmission, QStringLiteral("txtIDNum"));
    txtAccount = box(fraAdmission, ui::controlName(QStringLiteral("txtAccount"), 0));
    txtAdmDate = box(fraAdmission, QStringLiteral("txtAdmDate"));
    txtPatientName = box(fraAdmission, QStringLiteral("txtPatientName"));
    txtRemittance = box(fraAdmission, QStringLiteral("txtRemittance"));
    txtHospBill = box(fraAdmission, QStringLiteral("txtHospBill"));
    txtProfFee = box(fraAdmission, QStringLiteral("txtProfFee"));
    const std::pair<const char*, QLineEdit*> admBoxes[] = {
        {"Payment Code", txtPaymentCode}, {"Hosp. #", txtHospNum},   {"Admission #", txtIDNum},
        {"Account #", txtAccount},        {"Adm. Date", txtAdmDate}, {"Patient's Name", txtPatientName},
        {"Remittance", txtRemittance},    {"Hosp. Bill", txtHospBill}, {"Prof. Fee", txtProfFee}};
    int i = 0;
    for (const auto& [caption, b] : admBoxes) {
        // Five to a row: in three the window was taller than a laptop's screen.
        adm->addWidget(new QLabel(QLatin1String(caption), fraAdmission), (i / 5) * 2, i % 5);
        adm->addWidget(b, (i / 5) * 2 + 1, i % 5);
        ++i;
    }
    top->addWidget(fraAdmission);

    // Official receipt information.
    auto* fraReceipt = new QGroupBox(QStringLiteral(" Official Receipt Information "), this);
    auto* rec = new QGridLayout(fraReceipt);
    txtDocNum = box(fraReceipt, QStringLiteral("txtDocNum"));
    txtCheckNum = box(fraReceipt, QStringLiteral("txtCheckNum"));
    txtRemarks[0] = box(fraReceipt, ui::controlName(QStringLiteral("txtRemarks"), 0), false);
    txtRemarks[0]->setMaxLength(100);
    txtRemarks[1] = box(fraReceipt, ui::controlName(QStringLiteral("txtRemarks"), 1));
    cmdRemark = new QPushButton(QStringLiteral("..."), fraReceipt);
    cmdRemark->setObjectName(QStringLiteral("cmdRemark"));
    cmdRemark->setFixedWidth(ui::twipsToPixels(375));
    lblModeOfPayment = new QLabel(QStringLiteral("Mode of Payment"), fraReceipt);
    txtModeOfPayment = box(fraReceipt, QStringLiteral("txtModeOfPayment"));
    lblORDate = new QLabel(QStringLiteral("OR Date"), fraReceipt);
    dtpORDate = new controls::DatePicker(fraReceipt);
    dtpORDate->setObjectName(QStringLiteral("dtpORDate"));
    dtpORDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    txtPaymentFor = box(fraReceipt, QStringLiteral("txtPaymentFor"), false);
    txtPaymentFor->setValidator(new controls::AmountValidator(controls::AmountSign::PositiveOnly, txtPaymentFor,
                                                              controls::AmountValidator::kAnyDecimals));
    chkVAT = new QCheckBox(QStringLiteral("With 12% VAT"), fraReceipt);
    chkVAT->setObjectName(QStringLiteral("chkVAT"));
    rec->addWidget(new QLabel(QStringLiteral("Document #"), fraReceipt), 0, 0);
    rec->addWidget(txtDocNum, 1, 0);
    rec->addWidget(new QLabel(QStringLiteral("Check #"), fraReceipt), 0, 1);
    rec->addWidget(txtCheckNum, 1, 1);
    rec->addWidget(lblModeOfPayment, 0, 2);
    rec->addWidget(txtModeOfPayment, 1, 2);
    rec->addWidget(lblORDate, 0, 3);
    rec->addWidget(dtpORDate, 1, 3);
    rec->addWidget(new QLabel(QStringLiteral("Remarks"), fraReceipt), 2, 0);
    auto* remarks = new QHBoxLayout;
    remarks->addWidget(txtRemarks[0], 3);
    remarks->addWidget(cmdRemark);
    remarks->addWidget(txtRemarks[1], 1);
    rec->addLayout(remarks, 3, 0, 1, 4);
    rec->addWidget(new QLabel(QStringLiteral("Withholding Tax Percent"), fraReceipt), 4, 0);
    rec->addWidget(txtPaymentFor, 5, 0);
    rec->addWidget(chkVAT, 5, 1);
    auto* receiptAndBill = new QHBoxLayout;
    receiptAndBill->addWidget(fraReceipt, 3);
    top->addLayout(receiptAndBill);

    // The hospital bill; the indexes do not follow the order on screen.
    auto* fraHospital = new QGroupBox(QStringLiteral("Hospital Bill"), this);
    auto* hosp = new QGridLayout(fraHospital);
    const std::pair<int, const char*> amounts[] = {{3, "Amount"}, {1, "Discount"}, {2, "Withholding Tax"}, {0, "Net Amount"}};
    i = 0;
    for (const auto& [index, caption] : amounts) {
        txtAmount[index] = box(fraHospital, ui::controlName(QStringLiteral("txtAmount"), index), false);
        controls::installAmountBox(txtAmount[index]);
        hosp->addWidget(new QLabel(QLatin1String(caption), fraHospital), i, 0);
        hosp->addWidget(txtAmount[index], i, 1);
        ++i;
    }
    receiptAndBill->addWidget(fraHospital, 2);

    // The doctors' fees.
    auto* fraFees = new QGroupBox(QStringLiteral(" Professional Fee "), this);
    auto* fees = new QGridLayout(fraFees);
    grdRevenueEntry = new ctlGrid(fraFees);
    grdRevenueEntry->setObjectName(QStringLiteral("grdRevenueEntry"));
    grdRevenueEntry->setMinimumHeight(ui::twipsToPixels(2800));
    grdRevenueEntry->SetSkipFirstValidate(false);
    fees->addWidget(grdRevenueEntry, 0, 0, 1, 4);
    cmdExclude = new QPushButton(QStringLiteral("&Exclude Row"), fraFees);
    cmdExclude->setObjectName(QStringLiteral("cmdExclude"));
    auto* fraDisbursement = new QGroupBox(fraFees);
    auto* disb = new QHBoxLayout(fraDisbursement);
    disb->addWidget(new QLabel(QStringLiteral("Disbursement Type:"), fraDisbursement));
    optOB = new QRadioButton(QStringLiteral("OB Package"), fraDisbursement);
    optOB->setObjectName(QStringLiteral("optOB"));
    optAR = new QRadioButton(QStringLiteral("AR Professional Fee"), fraDisbursement);
    optAR->setObjectName(QStringLiteral("optAR"));
    optAR->setChecked(true);
    disb->addWidget(optOB);
    disb->addWidget(optAR);
    lblPostingDate = new QLabel(QStringLiteral("Posting Date:"), fraFees);
    dtpPostingDate = new controls::DatePicker(fraFees);
    dtpPostingDate->setObjectName(QStringLiteral("dtpPostingDate"));
    dtpPostingDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    fees->addWidget(cmdExclude, 1, 0);
    fees->addWidget(fraDisbursement, 1, 1);
    fees->addWidget(lblPostingDate, 1, 2);
    fees->addWidget(dtpPostingDate, 1, 3);
    top->addWidget(fraFees);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const char* captions[] = {"&Save", "&Cancel"};
    for (int b = 0; b < 2; ++b) {
        cmdOptions[b] = new QPushButton(QLatin1String(captions[b]), this);
        cmdOptions[b]->setObjectName(ui::controlName(QStringLiteral("cmdOptions"), b));
        buttons->addWidget(cmdOptions[b]);
    }
    top->addLayout(buttons);

    setTabOrder(txtRemarks[0], txtPaymentFor);
    setTabOrder(txtPaymentFor, txtAmount[3]);
    setTabOrder(txtAmount[3], txtAmount[1]);
    setTabOrder(txtAmount[1], txtAmount[2]);
    setTabOrder(txtAmount[2], txtAmount[0]);
    setTabOrder(txtAmount[0], cmdOptions[0]);
    setTabOrder(cmdOptions[0], cmdOptions[1]);
    setTabOrder(cmdOptions[1], cmdExclude);
    setTabOrder(cmdExclude, optOB);
    setTabOrder(optOB, optAR);
    setTabOrder(optAR, grdRevenueEntry);

    // A refused amount keeps the focus, and the click that would have left it does nothing;
    // Cancel leaves without the check.
    // The figures of Amount, Net Amount and the rate are worked out however their box is left,
    // not only on Enter.
    for (int index = 0; index < 4; ++index)
        new ui::LeaveCheck(txtAmount[index], [this, index] { return ValidateAmount(index) && TakeTypedFigures(); },
                           {cmdOptions[1]});
    new ui::LeaveCheck(txtPaymentFor, [this] { return TakeTypedFigures(); }, {cmdOptions[1]});
    connect(txtAmount[3], &QLineEdit::returnPressed, this, [this] { AmountEntered(); });
    connect(txtAmount[0], &QLineEdit::returnPressed, this, [this] { NetAmountEntered(); });
    connect(txtPaymentFor, &QLineEdit::returnPressed, this, [this] { ApplyRate(); });
    connect(chkVAT, &QCheckBox::clicked, this, [this] { ApplyRate(); });
    connect(cmdRemark, &QPushButton::clicked, this, [this] { txtPaymentFor->setFocus(Qt::TabFocusReason); });
    connect(cmdExclude, &QPushButton::clicked, this, [this] { ExcludeRow(); });
    connect(cmdOptions[0], &QPushButton::clicked, this, [this] { Save(); });
    connect(cmdOptions[1], &QPushButton::clicked, this, [this] { CancelClicked(); });

    // The doctor's code is looked up as its cell is left; amounts become two-decimal numbers.
    connect(grdRevenueEntry, &ctlGrid::ValidateEntry, this, [this](bool* cancel) {
        ctlGrid& g = *grdRevenueEntry;
        const int col = g.Col();
        if (col == Code) {
            suite::clsCodeSearch& search = *ModVELK::CodeSearch;
            search.setSearchMode(true);
            bool found = false;
            try {
                found = search.SearchListing(g.TextEntry(), suite::clsCodeSearch::Doctor);
            } catch (const db::Error& e) {
                app::reportDatabaseError(QStringLiteral("The allocation window could not be prepared."), e, QString(), u"payments");
                *cancel = true;
                return;
            }
            if (!found) {
                ui::msgBox(QStringLiteral("Invalid Code"));
                *cancel = true;
                return;
            }
            g.SetTextEntry(search.DoctorRecord.ResultCode);
            g.SetText(g.Row(), Description,
                      QStringLiteral("DR. ") + search.DoctorRecord.LastName + QStringLiteral(", ") + search.DoctorRecord.FirstName);
        } else if (col == WTax || col == Discount || col == Amount) {
            g.SetTextEntry(twoDecimals(db::valAmount(g.TextEntry().trimmed())));
        }
    });

    auto* keys = new ui::KeyPreview(this, {.escapeCloses = false});
    keys->exclude(grdRevenueEntry);
    if (auto* entryBox = grdRevenueEntry->findChild<QLineEdit*>(QStringLiteral("txtEntry")))
        entryBox->installEventFilter(this);
    // An entry begins with the code: a click on an empty cell puts the editor in the row's Code
    // cell. Only the user's click does; the Enter walk goes where it goes.
    if (auto* view = grdRevenueEntry->findChild<QTableWidget*>(QStringLiteral("grdGrid"))) {
        m_cells = view->viewport();
        m_cells->installEventFilter(this);
    }
    connect(grdRevenueEntry, &ctlGrid::EnterCell, this, [this](bool* cancel) {
        if (!m_clicked)
            return;
        m_clicked = false;
        ctlGrid& g = *grdRevenueEntry;
        if (g.Col() == Code || !g.GetText(g.Row(), g.Col()).trimmed().isEmpty())
            return;
        *cancel = true;
        QTimer::singleShot(0, this, [this] {
            grdRevenueEntry->SetCol(Code);
            grdRevenueEntry->ShowEntry();
        });
    });
}

void frmAllocationPayment::formLoad()
{
    const bool ktv = ModVELK::HospitalInfo.ClientName == QLatin1String("KTV");
    lblModeOfPayment->setVisible(!ktv);
    txtModeOfPayment->setVisible(!ktv);
    lblORDate->setVisible(ktv);
    dtpORDate->setVisible(ktv);
    lblPostingDate->setVisible(ktv);
    dtpPostingDate->setVisible(ktv);
    dtpPostingDate->setDate(ui::now().date());

    txtHospNum->setText(HospNum);
    txtIDNum->setText(AdmissionNumber);
    txtAccount->setText(AccountNum);
    txtPatientName->setText(PxName);
    txtPaymentCode->setText(QStringLiteral("RECEIVABLE"));
    txtRemittance->setText(Remittance);
    txtCheckNum->setText(CheckNum);
    txtDocNum->setText(DocNum);
    txtAdmDate->setText(AdmDate);

    if (FormType == QLatin1String("A") || FormType == QLatin1String("P")) {
        const QString title = FormType == QLatin1String("A") ? QStringLiteral("Adjustment/Correction")
                                                             : QStringLiteral("Allocation of Payment");
        lblTitle->setText(title);
        lblSTitle->setText(title);
    }
    // The title bar names the window as its banner does: a blank one reads as a stray window.
    setWindowTitle(lblTitle->text());
    InitializeEntryGrid();
    txtRemarks[0]->setFocus();
    try {
        ui::BusyPointer busy(this);
        LoadCompanyShare(txtAccount->text());
        LoadProfessionalFees();
        GetORDate();
        GetPostingDate();
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The receipt could not be read."), e, QStringLiteral("Error"), u"payments");
    }
    m_loaded.take(*this);
}

void frmAllocationPayment::CancelClicked()
{
    if (!m_loaded.mayLeave(*this, lblTitle->text()))
        return;
    unload();
}

void frmAllocationPayment::LoadCompanyShare(const QString& account)
{
    db::Currency hospital, fees;
    db::Recordset rs = sharedConnection().open(ledger::multipleCompaniesStatement(AdmissionNumber));
    m_split = !rs.eof();
    bool found = false;
    for (; !rs.eof(); rs.moveNext()) {
        if (rs[QStringLiteral("AccountNum")].text().trimmed() != account.trimmed())
            continue;
        found = true;
        if (!rs[QStringLiteral("HospBill")].isNull())
            hospital += rs[QStringLiteral("HospBill")].toCurrency();
        if (!rs[QStringLiteral("ProfFee")].isNull())
            fees += rs[QStringLiteral("ProfFee")].toCurrency();
    }
    rs.close();
    TotalCompanyShare = hospital + fees;
    if (!found) {
        // An account without a split of the admission holds all of it: the boxes show what the
        // ledger shows. The share sent with the lines stays as the split gives it.
        db::Recordset bill = sharedConnection().open(ledger::confinementBillStatement(AdmissionNumber));
        if (!bill.eof()) {
            hospital = bill[QStringLiteral("HospitalBill")].isNull() ? db::Currency{} : bill[QStringLiteral("HospitalBill")].toCurrency();
            fees = bill[QStringLiteral("ProfFee")].isNull() ? db::Currency{} : bill[QStringLiteral("ProfFee")].toCurrency();
        }
    }
    txtHospBill->setText(hospital.grouped());
    txtProfFee->setText(fees.grouped());
}

void frmAllocationPayment::InitializeEntryGrid()
{
    ctlGrid& g = *grdRevenueEntry;
    g.SetCols(9);
    g.SetRows(16);
    const int widths[] = {0, 1000, 4000, 1000, 1000, 1000, 0, 0, 0};
    const char* headings[] = {"", "Code", "Description", "W/ Tax", "Discount", "Amount", "", "", ""};
    for (int c = 0; c < 9; ++c) {
        g.SetColWidth(c, widths[c]);
        g.SetText(0, c, QLatin1String(headings[c]));
        g.SetColumnLock(c, c == Description || c >= GrossFee);
        // The amount cells take only digits and one point: a letter is refused as it is typed
        // rather than read as 0.00 when the cell is left.
        g.SetColumnFilter(c, c == Code ? 1 : (c == WTax || c == Discount || c == Amount) ? 3 : 0);
    }
    for (int c : {WTax, Discount, Amount})
        g.SetColumnAlignment(c, Qt::AlignRight);
    g.SetRow(1);
    g.SetCol(Code);
}

void frmAllocationPayment::LoadProfessionalFees()
{
    ctlGrid& g = *grdRevenueEntry;
    int row = 1;
    db::Recordset rs = sharedConnection().open(loadProfFeesStatement(AdmissionNumber));
    // A split admission's fees belong to its companies by share: the account pays each fee only as
    // far as it holds it, the bound the server puts on the line, so that a fee is never offered
    // whole to be refused at the save.
    QHash<QString, db::Value> held;
    if (m_split) {
        db::Recordset shares = sharedConnection().open(feeSharesStatement(AdmissionNumber, txtAccount->text()));
        for (; !shares.eof(); shares.moveNext())
            held.insert(shares[QStringLiteral("ItemID")].text().trimmed(), shares[QStringLiteral("Amount")]);
        shares.close();
    }
    for (; !rs.eof(); rs.moveNext()) {
        db::Value fee = rs[QStringLiteral("Amount")];
        if (m_split) {
            const auto share = held.constFind(rs[QStringLiteral("ItemID")].text().trimmed());
            if (share == held.constEnd())
                continue;
            fee = *share;
        }
        const QString amount = fee.isNull() ? QString() : twoDecimals(fee.toCurrency());
        g.SetText(row, Code, rs[QStringLiteral("ItemID")].text());
        g.SetText(row, Description, rs[QStringLiteral("Reference")].text());
        g.SetText(row, Amount, amount);
        g.SetText(row, GrossFee, amount);
        if (row == g.Rows() - 1)
            g.SetRows(g.Rows() + 1);
        ++row;
    }
    rs.close();
    g.SetRow(row);
    g.SetCol(Code);
}

void frmAllocationPayment::GetORDate()
{
    db::Recordset rs = sharedConnection().open(receiptDateStatement(txtDocNum->text()));
    dtpORDate->setDate(rs.eof() ? ui::now().date() : rs[QStringLiteral("TransDate")].toDate().date());
    rs.close();
}

void frmAllocationPayment::GetPostingDate()
{
    db::Recordset rs = sharedConnection().open(postingDateStatement(txtDocNum->text()));
    dtpPostingDate->setDate(rs.eof() ? ui::now().date() : rs[QStringLiteral("TransDate")].toDate().date());
    rs.close();
}

bool frmAllocationPayment::BlankRow(int row) const
{
    for (int c = 1; c <= 8; ++c)
        if (!grdRevenueEntry->GetText(row, c).trimmed().isEmpty())
            return false;
    return true;
}

bool frmAllocationPayment::ValidateAmount(int index)
{
    QLineEdit* b = txtAmount[index];
    const QString text = b->text().trimmed();
    if (text.isEmpty())
        return true;
    if (db::isNumeric(text)) {
        b->setText(twoDecimals(db::Value(text).toCurrency()));
        return true;
    }
    ui::msgBox(kInvalidAmount, ui::Information, QStringLiteral("Warning"));
    b->setFocus();
    return false;
}

// The hospital bill's withholding tax on an amount at a rate (the amount first divided by 1.12
// with VAT), and the net amount as the amount less the tax as shown. Both texts are read
// strictly; a text that is no number is refused in the box it came from.
bool frmAllocationPayment::HospitalTax(const QString& amountText, const QString& rateText, bool withVAT)
{
    const QString amount = amountText.trimmed();
    const QString rate = rateText.trimmed();
    if (!db::isNumeric(amount) || !db::isNumeric(rate)) {
        ui::msgBox(kInvalidAmount, ui::Information, QStringLiteral("Warning"));
        (db::isNumeric(rate) ? txtAmount[3] : txtPaymentFor)->setFocus();
        return false;
    }
    const db::Currency gross = db::Value(amount).toCurrency();
    const QString tax = twoDecimals(withholding(gross, db::Value(rate).toCurrency(), withVAT));
    txtAmount[2]->setText(tax);
    txtAmount[0]->setText(twoDecimals(gross - db::Value(tax).toCurrency()));
    m_takenNet = figureKey(txtAmount[0]);
    return true;
}

// Works out what Enter would have worked out in the rate, Amount and Net Amount boxes whose
// text changed since their figures were last made. False when a box's text was refused.
bool frmAllocationPayment::TakeTypedFigures()
{
    if (figureKey(txtPaymentFor) != m_takenRate && !ApplyRate())
        return false;
    if (figureKey(txtAmount[3]) != m_takenAmount && !AmountEntered())
        return false;
    if (figureKey(txtAmount[0]) != m_takenNet) {
        NetAmountEntered();
        if (figureKey(txtAmount[0]) != m_takenNet)
            return false;
    }
    return true;
}

bool frmAllocationPayment::AmountEntered()
{
    const ui::Answer a = ui::msgBox(QStringLiteral("With WithHolding Tax?"), ui::YesNo, QStringLiteral("MESSAGE"));
    if (a == ui::Answer::Yes && !txtAmount[3]->text().isEmpty() && !txtPaymentFor->text().isEmpty()) {
        if (!HospitalTax(txtAmount[3]->text(), txtPaymentFor->text(), chkVAT->isChecked()))
            return false;
        m_takenAmount = figureKey(txtAmount[3]);
        return true;
    }
    m_takenAmount = figureKey(txtAmount[3]);
    txtAmount[0]->setText(txtAmount[3]->text());
    txtAmount[2]->clear();
    m_takenNet = figureKey(txtAmount[0]);
    return true;
}

void frmAllocationPayment::NetAmountEntered()
{
    const QString net = txtAmount[0]->text().trimmed();
    const QString rate = txtPaymentFor->text().trimmed();
    if (net.isEmpty() || rate.isEmpty()) {
        txtAmount[2]->clear();
        m_takenNet = figureKey(txtAmount[0]);
        return;
    }
    if (!db::isNumeric(net) || !db::isNumeric(rate)) {
        ui::msgBox(kInvalidAmount, ui::Information, QStringLiteral("Warning"));
        (db::isNumeric(rate) ? txtAmount[0] : txtPaymentFor)->setFocus();
        return;
    }
    m_takenNet = figureKey(txtAmount[0]);
    // The tax on the net amount ignores the VAT box.
    txtAmount[2]->setText(twoDecimals(withholding(db::Value(net).toCurrency(), db::Value(rate).toCurrency(), false)));
}

bool frmAllocationPayment::ApplyRate()
{
    const QString rateText = txtPaymentFor->text().trimmed();
    db::Currency rate;
    if (!rateText.isEmpty() && db::val(rateText) != 0) {
        if (!db::isNumeric(rateText)) {
            ui::msgBox(kInvalidAmount, ui::Information, QStringLiteral("Warning"));
            txtPaymentFor->setFocus();
            return false;
        }
        rate = db::Value(rateText).toCurrency();
    }
    m_takenRate = figureKey(txtPaymentFor);
    ctlGrid& g = *grdRevenueEntry;
    const double divisor = chkVAT->isChecked() ? 1.12 : 0;
    for (int r = 1; r < g.Rows(); ++r) {
        g.SetText(r, VATDivisor, db::numberText(divisor));
        const db::Currency gross = db::valAmount(g.GetText(r, GrossFee).trimmed());
        if (g.GetText(r, Code).trimmed().isEmpty() || !gross.isPositive())
            continue;
        const QString tax = twoDecimals(withholding(gross, rate, divisor != 0));
        g.SetText(r, WTax, tax);
        g.SetText(r, Amount, twoDecimals(gross - db::Value(tax).toCurrency()));
    }
    if (!txtPaymentFor->text().trimmed().isEmpty() && !txtAmount[3]->text().isEmpty())
        return HospitalTax(txtAmount[3]->text(), txtPaymentFor->text(), chkVAT->isChecked());
    txtAmount[2]->clear();
    txtAmount[0]->setText(txtAmount[3]->text());
    m_takenNet = figureKey(txtAmount[0]);
    return true;
}

void frmAllocationPayment::ExcludeRow()
{
    ctlGrid& g = *grdRevenueEntry;
    const int row = g.Row();
    if (row < 1 || BlankRow(row))
        return;
    if (ui::msgBox(QStringLiteral("Are you sure you want to exclude this entry?"), ui::YesNo | ui::Question) != ui::Answer::Yes)
        return;
    const int last = g.Rows() - 1;
    for (int r = row; r < last; ++r)
        for (int c = 1; c <= 8; ++c)
            g.SetText(r, c, g.GetText(r + 1, c));
    for (int c = 1; c <= 8; ++c)
        g.SetText(last, c, QString());
    if (g.Enabled())
        g.setFocus();
}

AllocationEntry frmAllocationPayment::entry() const
{
    AllocationEntry e;
    e.AdmissionNumber = AdmissionNumber;
    e.HospNum = HospNum;
    e.CompanyID = CompanyID;
    e.FormType = FormType;
    e.AccountNum = txtAccount->text();
    e.DocNum = txtDocNum->text();
    e.Remarks = txtRemarks[0]->text();
    e.NetAmount = txtAmount[0]->text();
    e.Discount = txtAmount[1]->text();
    e.WithholdingTax = txtAmount[2]->text();
    e.Remittance = txtRemittance->text();
    e.Rate = txtPaymentFor->text();
    e.withVAT = chkVAT->isChecked();
    e.arDisbursement = optAR->isChecked();
    e.postingDate = dtpPostingDate->date();
    e.site = ModVELK::HospitalInfo.ClientName;
    e.user = ModVELK::CurrentUser ? ModVELK::CurrentUser->employeecode() : QString();
    e.TotalCompanyShare = TotalCompanyShare;
    const ctlGrid& g = *grdRevenueEntry;
    for (int r = 1; r < g.Rows(); ++r)
        e.rows.push_back({r, g.GetText(r, Code), g.GetText(r, Description), g.GetText(r, WTax), g.GetText(r, Discount),
                          g.GetText(r, Amount), g.GetText(r, GrossFee), g.GetText(r, VATDivisor)});
    return e;
}

void frmAllocationPayment::Save()
{
    // A shortcut key presses Save with the focus still in a box whose figures are not made yet,
    // or in a doctor's cell whose amount is not in the grid yet.
    if (!grdRevenueEntry->CommitEntry())
        return;
    for (int index = 0; index < 4; ++index)
        if (!ValidateAmount(index))
            return;
    if (!TakeTypedFigures())
        return;
    if (ui::msgBox(QStringLiteral("Are you sure you want to save the allocated entries?"), ui::YesNo,
                   QStringLiteral("CONFIRMATION"))
        != ui::Answer::Yes)
        return;
    const AllocationPosting posting(entry());
    if (const auto refusal = posting.check()) {
        ui::msgBox(refusal->message, refusal->information ? ui::Information : ui::OKOnly, refusal->title);
        if (refusal->gridRow > 0) {
            grdRevenueEntry->SetRow(refusal->gridRow);
            grdRevenueEntry->SetCol(Code);
            grdRevenueEntry->setFocus();
        } else if (refusal->netAmount && txtAmount[0]->isEnabled()) {
            txtAmount[0]->setFocus();
        }
        return;
    }
    QString error;
    bool saved = false, refused = false;
    {
        ui::BusyPointer busy(this);
        saved = posting.post(sharedConnection(), &error, &refused);
    }
    if (!saved) {
        // Nothing of the save is left: the entries stay for another try.
        if (refused)
            ui::msgBox(error, ui::Information, QStringLiteral("Information"));
        else
            app::reportDatabaseError(QStringLiteral("The allocation could not be saved; nothing of it was stored."),
                                     db::Error(error), QStringLiteral("Error"), u"payments");
        return;
    }
    ui::msgBox(QStringLiteral("Data has been successfully saved!"), ui::Information, QStringLiteral("Notification"));
    unload();
}

// Up and Down in the cell editor move it one row, in the same column; not past the first entry
// row nor the last row.
bool frmAllocationPayment::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_cells && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        m_clicked = true;
    if (event->type() == QEvent::KeyPress && watched->objectName() == QLatin1String("txtEntry")) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            ctlGrid& g = *grdRevenueEntry;
            const int row = g.Row() + (key == Qt::Key_Up ? -1 : 1);
            if (row >= 1 && row < g.Rows()) {
                g.setFocus();
                g.SetRow(row);
                g.ShowEntry();
            }
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

namespace {
const ui::CatalogEntry frmAllocationPaymentEntry(QStringLiteral("frmAllocationPayment"),
                                                 [] { return std::make_unique<frmAllocationPayment>(); });
} // namespace

} // namespace payments
