/*
 * Runs the window in which a clerk enters, saves and prints the promissory note of one admission.
 * The caller's AdmissionNumber must be in place before formLoad, since the note, the balance and
 * the fees are looked up by it. Loading fills the boxes from the stored note or starts a new one,
 * then works the amounts out again from billing. Typing in an amount box passes through m_amounts,
 * whose results are written back to the boxes. Saving and printing both read the boxes through
 * values(), so the boxes must be up to date before either runs.
 */
#include "collections/promissory_note.h"
#include "app/database_error.h"
#include "app/modar.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "controls/amount_box.h"
#include "controls/ctl_grid.h"
#include "controls/date_picker.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"
#include "platform/suite/billing.h"
#include "platform/suite/current_user.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace collections {

namespace {

// Column 0 is a zero-width column without a heading, column 1 takes the co-maker's code and
// columns 2 to 9 show the details. fillMakerRow writes 2 to 9 by number, so a new column has to be
// added there as well.
constexpr int kMakerColumns = 10;
// LoadPromisory and values() count the makers from 1 to 5 by themselves, so another number of rows
// means changing those loops too.
constexpr int kMakerRows = 6; // the heading and five makers

// Heading and width of the grid's columns, by position. The order from NAME onward must match the
// cells array in fillMakerRow, or details appear under the wrong heading.
const std::pair<const char*, int> kMakerGrid[kMakerColumns] = {
    {"", 0},          {"ID", 1500},         {"NAME", 3000},     {"ADDRESS", 3000},
    {"TEL. NO.", 1500}, {"RELATIONSHIP", 1500}, {"EMPLOYER", 3000}, {"EMPLOYER'S ADDRESS", 3000},
    {"EMPLOYER'S TEL. NO.", 1500}, {"REMARKS", 4000}};

// Makes a box owned by its parent, so nothing here deletes it. A maxLength of 0 leaves Qt's own
// limit in place.
QLineEdit* noteBox(QWidget* parent, const char* name, int maxLength = 0)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    // Zero has to be skipped: setMaxLength(0) would make a box that accepts no text.
    if (maxLength > 0)
        b->setMaxLength(maxLength);
    return b;
}

// The note's database errors: the plain sentence, the server's reason, the log of this folder.
void reportError(const QString& sentence, const db::Error& e)
{
    app::reportDatabaseError(sentence, e, QStringLiteral("Error"), u"collections");
}

// Puts the separator in only when both sides have text, so a missing part leaves no stray comma or
// space. With ", " as separator, "A" and "B" give "A, B", while "A" and an empty text give "A".
QString joined(const QString& a, const QString& separator, const QString& b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a + separator + b;
}

} // namespace

// Joins first and middle name with a space, then sets the last name before them. Parts "A", "B"
// and "C" give "A, B C"; without a middle name the result is "A, B", and without a last name "B
// C". Trimming comes first so that a field of blanks counts as empty.
QString coMakerName(const db::Value& last, const db::Value& first, const db::Value& middle)
{
    return joined(last.text().trimmed(), QStringLiteral(", "), joined(first.text().trimmed(), QStringLiteral(" "), middle.text().trimmed()));
}

// A blank street or zip code leaves only the other part, without a space at either end.
QString coMakerAddress(const db::Value& street, const db::Value& zipCode)
{
    return joined(street.text().trimmed(), QStringLiteral(" "), zipCode.text().trimmed());
}

// Creates the controls first and connects the signals last, so the handlers find every box in
// place. Widgets belong to their Qt parents, and the member pointers stay good as long as the
// window does.
frmPromisory::frmPromisory() : ui::Form(QStringLiteral("frmPromisory"))
{
    setWindowTitle(QStringLiteral("Promissory Note"));
    lblTitle = new QLabel(QStringLiteral("Promissory Note"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblSTitle = new QLabel(QStringLiteral("Promissory Note"), this);
    lblSTitle->setObjectName(QStringLiteral("lblSTitle"));
    lblSTitle->hide(); // the banner's shadow in the design; one caption is enough here
    QFont big = lblTitle->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    lblTitle->setFont(big);

    auto* info = new QGroupBox(QStringLiteral("PN Info"), this);
    info->setObjectName(QStringLiteral("fraPNInfo"));
    txtPN = noteBox(info, "txtPN");
    // The number is not typed: LoadPromisory fills it in and UpdatePromisory replaces it with the
    // one that save() returns.
    txtPN->setReadOnly(true);
    txtPN->setStyleSheet(QStringLiteral("QLineEdit { background: #FFFFC0; }"));
    dtpNoticeDate = new controls::DatePicker(info);
    dtpNoticeDate->setObjectName(QStringLiteral("dtpNoticeDate"));
    dtpDueDate = new controls::DatePicker(info);
    dtpDueDate->setObjectName(QStringLiteral("dtpDueDate"));
    for (auto* d : {dtpNoticeDate, dtpDueDate}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
    }
    txtARBalance = noteBox(info, "txtARBalance");
    txtARBalance->setReadOnly(true);
    txtTotal = noteBox(info, "txtTotal");
    txtPF = noteBox(info, "txtPF");
    txtAmount = noteBox(info, "txtAmount");
    txtInterestRate = noteBox(info, "txtInterestRate");
    txtInterestRate->setText(QStringLiteral("0"));
    txtCollateral = noteBox(info, "txtCollateral", 300);
    txtTermofPayment = noteBox(info, "txtTermofPayment", 300);
    txtRemarks = new QPlainTextEdit(info);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    // Without this, Tab would put a tab character into the remarks instead of moving to the next
    // box.
    txtRemarks->setTabChangesFocus(true);
    txtRemarks->setMaximumHeight(70);
    auto* i = new QGridLayout(info);
    const std::pair<const char*, QWidget*> infoRows[] = {
        {"PN Number", txtPN},   {"Notice Date", dtpNoticeDate}, {"Due Date", dtpDueDate},
        {"AR Balance", txtARBalance}, {"Total Hosp", txtTotal}, {"PF", txtPF},
        {"Amount Due", txtAmount}, {"Interest Rate", txtInterestRate}};
    // Lays the pairs out two to a row: the row is r / 2, the label's column 2 * (r % 2), and the
    // box stands right of it. PF, at r = 5, lands in row 2 with its label in column 2 and its box
    // in column 3. The limit of 8 must match the number of entries in infoRows.
    for (int r = 0; r < 8; ++r) {
        i->addWidget(new QLabel(QLatin1String(infoRows[r].first), info), r / 2, 2 * (r % 2));
        i->addWidget(infoRows[r].second, r / 2, 2 * (r % 2) + 1);
    }
    // Rows 0 to 3 are taken by the eight pairs above, so the wide boxes start at row 4 and span
    // the remaining three columns.
    i->addWidget(new QLabel(QStringLiteral("Collateral"), info), 4, 0);
    i->addWidget(txtCollateral, 4, 1, 1, 3);
    i->addWidget(new QLabel(QStringLiteral("Terms"), info), 5, 0);
    i->addWidget(txtTermofPayment, 5, 1, 1, 3);
    i->addWidget(new QLabel(QStringLiteral("Remarks"), info), 6, 0, Qt::AlignTop);
    i->addWidget(txtRemarks, 6, 1, 1, 3);
    lblStoredAmount = new QLabel(info);
    lblStoredAmount->setObjectName(QStringLiteral("lblStoredAmount"));
    lblStoredAmount->setWordWrap(true);
    lblStoredAmount->setVisible(false);
    i->addWidget(lblStoredAmount, 7, 0, 1, 4);

    auto* deductions = new QGroupBox(QStringLiteral("Deductions"), this);
    deductions->setObjectName(QStringLiteral("fraDeductions"));
    txtLOA = noteBox(deductions, "txtLOA");
    txtCreditCard = noteBox(deductions, "txtCreditCard");
    txtMBF = noteBox(deductions, "txtMBF");
    txtDeduction = noteBox(deductions, "txtDeduction");
    // Holds the sum of LOA, credit card and MBF, which cmdOptions_Click works out once more before
    // saving.
    txtDeduction->setReadOnly(true);
    auto* d = new QGridLayout(deductions);
    const std::pair<const char*, QLineEdit*> deductionRows[] = {
        {"LOA", txtLOA}, {"Credit Card", txtCreditCard}, {"MBF", txtMBF}, {"Total", txtDeduction}};
    for (int r = 0; r < 4; ++r) {
        d->addWidget(new QLabel(QLatin1String(deductionRows[r].first), deductions), r, 0);
        d->addWidget(deductionRows[r].second, r, 1);
    }

    auto* staff = new QGroupBox(QStringLiteral("Hospital Employees"), this);
    staff->setObjectName(QStringLiteral("fraEmployees"));
    auto label = [staff](const char* caption, const char* name) {
        auto* l = new QLabel(QLatin1String(caption), staff);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    Label18 = label("Approved By", "Label18");
    Label19 = label("Admitting", "Label19");
    Label21 = label("Billing", "Label21");
    Label20 = label("A / R ", "Label20");
    txtApprovedBy = noteBox(staff, "txtApprovedBy", 40);
    txtAdmitting = noteBox(staff, "txtAdmitting", 40);
    txtBilling = noteBox(staff, "txtBilling", 40);
    txtAR = noteBox(staff, "txtAR", 40);
    auto* s = new QGridLayout(staff);
    const std::pair<QLabel*, QLineEdit*> staffRows[] = {
        {Label18, txtApprovedBy}, {Label19, txtAdmitting}, {Label21, txtBilling}, {Label20, txtAR}};
    for (int r = 0; r < 4; ++r) {
        s->addWidget(staffRows[r].first, r, 0);
        s->addWidget(staffRows[r].second, r, 1);
    }

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto check = [this](const char* caption, const char* name) {
        auto* c = new QCheckBox(QLatin1String(caption), Frame2);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    chkTCT = check("TCT", "chkTCT");
    chkRCM = check("RCM", "chkRCM");
    chkCHM = check("CHM", "chkCHM");
    chkPostDated = check("POSTDATED CHECKS", "chkPostDated");
    chkOthers = check("OTHERS", "chkOthers");
    auto* kinds = new QVBoxLayout(Frame2);
    for (QCheckBox* c : {chkTCT, chkRCM, chkCHM, chkPostDated, chkOthers})
        kinds->addWidget(c);
    // Stays hidden unless formLoad finds the site that uses these check boxes.
    Frame2->hide();

    FrameAdditionals = new QGroupBox(QStringLiteral("ADDITIONAL(S)"), this);
    FrameAdditionals->setObjectName(QStringLiteral("FrameAdditionals"));
    auto* a = new QGridLayout(FrameAdditionals);
    // The third name has a small "v", so these names are listed and not built from the row number
    // as the txtAdd names are.
    const char* const valueNames[6] = {"txtAddVal1", "txtAddVal2", "txtAddval3", "txtAddVal4", "txtAddVal5", "txtAddVal6"};
    for (int r = 0; r < 6; ++r) {
        // The pointer from constData() is good only until this statement ends. That is enough,
        // because noteBox copies the text into the object name before it returns.
        txtAdd[size_t(r)] = noteBox(FrameAdditionals, QStringLiteral("txtAdd%1").arg(r + 1).toLatin1().constData());
        txtAddVal[size_t(r)] = noteBox(FrameAdditionals, valueNames[r]);
        a->addWidget(new QLabel(QStringLiteral("%1.").arg(r + 1), FrameAdditionals), r, 0);
        a->addWidget(txtAdd[size_t(r)], r, 1);
        a->addWidget(txtAddVal[size_t(r)], r, 2);
    }
    FrameAdditionals->hide();

    auto* makers = new QGroupBox(QStringLiteral("MAKER"), this);
    makers->setObjectName(QStringLiteral("fraMaker"));
    grdMaker = new ctlGrid(makers);
    grdMaker->setObjectName(QStringLiteral("grdMaker"));
    // No start-up leave of its own to absorb: the clerk's first code must not be refused.
    grdMaker->SetSkipFirstValidate(false);
    // The size is needed already here: LoadPromisory writes codes into rows 1 to 5 before
    // InitializeMakerGrid runs.
    grdMaker->SetCols(kMakerColumns);
    grdMaker->SetRows(kMakerRows);
    grdMaker->setMinimumHeight(170);
    auto* m = new QVBoxLayout(makers);
    m->addWidget(grdMaker);

    // The position in this array is the index that cmdOptions_Click switches on: 0 saves, 1
    // cancels, 2 reprints. The bar shows them in the order 0, 2, 1, so moving a button on screen
    // must not change its index.
    const char* const captions[3] = {"&Save / Print  ", "&Cancel  ", "&Reprint  "};
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    for (int b = 0; b < 3; ++b) {
        cmdOptions[size_t(b)] = new QPushButton(QLatin1String(captions[b]), this);
        cmdOptions[size_t(b)]->setObjectName(ui::controlName(QStringLiteral("cmdOptions"), b));
        // In a Qt dialog an auto-default button answers to Enter, which in this window is meant to
        // move to the next box.
        cmdOptions[size_t(b)]->setAutoDefault(false);
    }
    bar->addWidget(cmdOptions[0]);
    bar->addWidget(cmdOptions[2]);
    bar->addWidget(cmdOptions[1]);

    auto* right = new QVBoxLayout;
    right->addWidget(deductions);
    right->addWidget(staff);
    right->addWidget(Frame2);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(info, 3);
    top->addLayout(right, 2);
    top->addWidget(FrameAdditionals, 2);
    auto* page = new QVBoxLayout(this);
    page->addWidget(lblTitle);
    page->addLayout(top);
    page->addWidget(makers, 1);
    page->addLayout(bar);

    QWidget* order[] = {dtpNoticeDate, dtpDueDate,   txtTotal,   txtPF,      txtAmount, txtInterestRate, txtCollateral,
                        txtTermofPayment, txtRemarks, txtLOA,     txtCreditCard, txtMBF, txtApprovedBy,   txtAdmitting,
                        txtBilling,    txtAR,         chkTCT,     chkRCM,     chkCHM,    chkPostDated,    chkOthers,
                        txtAdd[0],     txtAddVal[0],  txtAdd[1],  txtAddVal[1], txtAdd[2], txtAddVal[2],  txtAdd[3],
                        txtAddVal[3],  txtAdd[4],     txtAddVal[4], txtAdd[5], txtAddVal[5], grdMaker,     cmdOptions[0],
                        cmdOptions[2], cmdOptions[1]};
    // Links each control to the one after it; the test on k + 1 stops before the last, which has
    // no follower.
    for (size_t k = 0; k + 1 < std::size(order); ++k)
        setTabOrder(order[k], order[k + 1]);
    // These read-only boxes are left out of the tab order above. With click focus, Tab passes them
    // by, yet their text can still be selected with the mouse.
    for (QLineEdit* b : {txtPN, txtARBalance, txtDeduction})
        b->setFocusPolicy(Qt::ClickFocus);

    // The window sees every key first: no apostrophe, upper case, Enter moves on. The grid
    // keeps its own keys (its entry box walks the cells with Enter).
    auto* preview = new ui::KeyPreview(this, {.upperCase = true, .enterMovesNext = true, .escapeCloses = false});
    preview->exclude(grdMaker);

    // The amount boxes take what an amount can be, and nothing else.
    m_amountBoxes = {txtARBalance, txtLOA, txtCreditCard, txtMBF, txtDeduction, txtTotal, txtPF, txtAmount};
    for (QLineEdit* b : {txtAmount, txtCreditCard, txtDeduction, txtLOA, txtMBF, txtPF, txtTotal, txtARBalance})
        controls::installAmountBox(b);
    // The index is captured by value, so each connection keeps its own box after the loop has
    // moved on.
    for (int box = 0; box < PromissoryAmounts::BoxCount; ++box)
        connect(m_amountBoxes[size_t(box)], &QLineEdit::textChanged, this, [this, box](const QString& t) {
            amountEdited(PromissoryAmounts::Box(box), t);
        });

    new ui::LeaveCheck(txtAmount, [this] { return amountIsValid(); }, {cmdOptions[1]});
    new ui::LeaveCheck(txtPN, [this] { return pnIsGiven(); }, {cmdOptions[1]});

    connect(grdMaker, &ctlGrid::Browse, this, [this] { grdMaker_Browse(); });
    // Remembers the code as it stood when the cell was entered; makerCodeTyped compares with it to
    // tell an edited code from one merely passed through.
    connect(grdMaker, &ctlGrid::FocusEntry, this, [this] { m_typedCode = grdMaker->GetText(grdMaker->Row(), 1); });
    connect(grdMaker, &ctlGrid::AfterValidate, this, [this] { makerCodeTyped(); });
    for (int b = 0; b < 3; ++b)
        connect(cmdOptions[size_t(b)], &QPushButton::clicked, this, [this, b] { cmdOptions_Click(b); });
}

// Registers the window under its name with a factory, which makes a new window for each call and
// hands its ownership to the caller.
const ui::CatalogEntry frmPromisoryEntry(QStringLiteral("frmPromisory"), [] { return std::make_unique<frmPromisory>(); });

// Fetched anew at each call through the current user, so CurrentUser must be set before the window
// touches the database.
db::Connection& frmPromisory::connection() const { return *ModVELK::CurrentUser->SQLCONNECTION(); }

// The client code that selects the site's variations: captions, optional frames, the rules given
// to PromissorySave and the fees subreport.
QString frmPromisory::site() const { return ModVELK::HospitalInfo.ClientName; }

QString frmPromisory::text(const QLineEdit* box) const { return box->text(); }

// The order matters: the site's captions and frames, then the data, then the grid's headings, and
// the snapshot in m_loaded last. Cancel compares against that snapshot, so the loaded or proposed
// values must already be in the boxes, or they would count as the clerk's own changes.
void frmPromisory::formLoad()
{
    const QString s = site();
    if (s == QLatin1String("PXF")) {
        Label19->setText(QStringLiteral("P.N. IN CHARGE"));
        Label20->setText(QStringLiteral("ACCOUNTANT"));
        Label21->setText(QStringLiteral("ADMIN. ASST."));
    } else if (s == QLatin1String("TARQ")) {
        Frame2->show();
    } else if (s == QLatin1String("HOLVIT")) {
        Label20->setText(QStringLiteral("Credit and Collection"));
    }
    try {
        LoadPromisory();
    } catch (const db::Error& e) {
        // The window stays open on what was loaded so far: the clerk can still cancel.
        ui::setMousePointer(ui::Pointer::Default);
        reportError(QStringLiteral("The promissory note could not be loaded."), e);
    }
    InitializeMakerGrid();
    m_loaded.take(*this);
}

// Fills the window in two stages. First come the stored note's fields or, where the admission has
// no note, a proposed number and today's dates. Then, in both cases, the balance, hospital total,
// fees and amount due are replaced by billing's present figures. Database errors are left to
// formLoad, so a failure part way leaves the boxes filled up to that point.
void frmPromisory::LoadPromisory()
{
    if (keepsAdditionalItems(site()))
        FrameAdditionals->show();
    db::Connection& c = connection();
    const db::Recordset note = c.execute(PromissoryStatements::load(AdmissionNumber));
    const QDate loginDate = db::parseDate(ModVELK::HospitalInfo.CurDate).date();
    auto field = [&](const char* name) { return note.field(QLatin1String(name)); };
    // A null or blank date falls back to the login date and is not handed to toDate(). A new note,
    // further down, takes its dates from ui::now() instead.
    auto dateOr = [&](const char* name) {
        const db::Value v = field(name);
        if (v.isNull() || v.text().trimmed().isEmpty())
            return loginDate;
        return v.toDate().date();
    };
    // Keeps the note's own amount apart, because txtAmount is overwritten before the two are
    // compared at the end. It stays empty for a new note or a null Amount.
    std::optional<db::Currency> storedAmount;
    if (!note.eof()) {
        if (!field("Amount").isNull())
            storedAmount = field("Amount").toCurrency();
        txtPN->setText(field("PnNumber").text());
        txtAmount->setText(field("Amount").text());
        dtpDueDate->setDate(dateOr("DueDate"));
        dtpNoticeDate->setDate(dateOr("PromisoryDate"));
        txtRemarks->setPlainText(field("Remarks").text());
        const std::pair<QLineEdit*, const char*> figures[] = {
            {txtInterestRate, "InterestRate"}, {txtDeduction, "deduction"}, {txtTotal, "HospBill"}, {txtPF, "ProfFee"},
            {txtLOA, "loa"},                   {txtMBF, "MBF"},             {txtCreditCard, "CreditCard"}};
        // A text that changes an amount box sets off amountEdited, so the rules run while the note
        // is still loading. The total and fees stored here are replaced below by billing's
        // figures; the deductions are not.
        for (const auto& [box, column] : figures)
            box->setText(storedFigure(field(column)));
        txtApprovedBy->setText(field("ApprovedBy").text());
        txtAdmitting->setText(field("AdmittingStaff").text());
        txtBilling->setText(field("BillingStaff").text());
        txtAR->setText(field("ReceivableStaff").text());
        txtCollateral->setText(field("Collateral").text());
        txtTermofPayment->setText(field("Terms").text());
        if (keepsAdditionalItems(site())) {
            for (int k = 0; k < 6; ++k) {
                txtAdd[size_t(k)]->setText(field(QStringLiteral("Additional%1").arg(k + 1).toLatin1().constData()).text().trimmed());
                txtAddVal[size_t(k)]->setText(
                    field(QStringLiteral("AdditionalValue%1").arg(k + 1).toLatin1().constData()).text().trimmed());
            }
        }
        if (keepsCollateralKinds(site())) {
            const std::pair<QCheckBox*, const char*> kinds[] = {
                {chkTCT, "TCT"}, {chkRCM, "RCM"}, {chkCHM, "CHM"}, {chkPostDated, "PostDated"}, {chkOthers, "Others"}};
            for (const auto& [box, column] : kinds) {
                const db::Value v = field(column);
                // The tests run from left to right, so toBool() is reached only for a value that
                // has text. Null and blank leave the box unchecked.
                box->setChecked(!v.isNull() && v.text().trimmed() != QLatin1String("") && v.toBool());
            }
        }
        grdMaker->SetCols(kMakerColumns);
        // The first two columns do not follow the CoMaker3 to CoMaker5 pattern, hence the list.
        // Grid row r takes codes[r - 1], because row 0 holds the headings.
        const char* const codes[5] = {"MakerCode", "CoMakerCode", "CoMaker3", "CoMaker4", "CoMaker5"};
        for (int r = 1; r <= 5; ++r)
            grdMaker->SetText(r, 1, field(codes[r - 1]).text());
        for (int r = 1; r < grdMaker->Rows(); ++r) {
            const QString code = grdMaker->GetText(r, 1);
            if (code.trimmed().isEmpty())
                continue;
            // CoMakerDetails is shared and overwritten by each look-up, so the row must be filled
            // before the next one. A code that is not found gives empty details, and the row shows
            // the code alone.
            LoadCoMakerDetails(code);
            fillMakerRow(r, CoMakerDetails, CoMakerDetails.name);
        }
    } else {
        // Only a proposal until the note is saved; UpdatePromisory then shows whatever number
        // save() returns.
        txtPN->setText(nextNoteNumber(c.open(PromissoryStatements::nextNumber()).field(QStringLiteral("PnNumber")).text()));
        const QDate today = ui::now().date();
        dtpDueDate->setDate(today);
        dtpNoticeDate->setDate(today);
    }
    const QString bill = balanceFigure(ModVELK::Billing->clsAR.HospitalBill(AdmissionNumber));
    txtARBalance->setText(bill);
    // Written after txtARBalance because a change there runs the rules, and showAmounts may then
    // rewrite this box.
    txtTotal->setText(balanceFigure(ModVELK::Billing->clsAR.HospitalBill(AdmissionNumber)));
    // The doctors' side as the ledger's balance counts it: the fees less what was paid on them
    // and the PHIC benefit on them, so that Amount Due is what the account owes, as a letter's is.
    txtPF->setText(feeFigure(ModVELK::Billing->clsAR.MedicalFee(AdmissionNumber)));
    // Comes after the total and the fees, since a change in either runs the rules and may rewrite
    // this box. A total of 1200 and fees of 300 make it 1500.
    txtAmount->setText((db::Value(ModAR::ToCurrency(txtTotal->text())) + db::Value(ModAR::ToCurrency(txtPF->text()))).toString());
    // Amount Due is worked out again from today's balance and fees; where the note holds
    // another amount the clerk is told, rather than shown a figure nobody agreed to as if it
    // were the note's.
    const bool recomputed = storedAmount && *storedAmount != ModAR::ToCurrency(txtAmount->text());
    // recomputed can be true only when a stored amount exists, so storedAmount is read only when
    // it holds a value. A stored 5000 against a new 5200 shows the notice; equal amounts, a new
    // note or a null Amount leave it hidden.
    lblStoredAmount->setText(recomputed ? QStringLiteral("Amount Due recomputed from today's balance; the note holds %1.")
                                              .arg(storedAmount->grouped())
                                        : QString());
    lblStoredAmount->setVisible(recomputed);
}

// Sets headings, widths and locks after the data is in. It runs even when loading failed, so the
// grid has its headings in that case too.
void frmPromisory::InitializeMakerGrid()
{
    grdMaker->SetCols(kMakerColumns);
    grdMaker->SetRows(kMakerRows);
    for (int col = 0; col < kMakerColumns; ++col) {
        grdMaker->SetColWidth(col, kMakerGrid[col].second);
        if (col > 0)
            grdMaker->SetText(0, col, QLatin1String(kMakerGrid[col].first));
        // Only the code can be typed; the other cells are filled from the co-maker's record and
        // would otherwise drift away from it.
        grdMaker->SetColumnLock(col, col != 1);
    }
    grdMaker->SetColumnBrowse(1, true);
}

// Looks a co-maker up and leaves the result in CoMakerDetails, which the callers read whether or
// not the code was found. Codes are compared trimmed and without regard to case, so " ab1" finds
// "AB1". If the query throws, CoMakerDetails still holds the previous maker, so a caller must not
// show it after an error.
bool frmPromisory::LoadCoMakerDetails(const QString& strComaker)
{
    const db::Recordset rs = connection().execute(PromissoryStatements::coMaker(strComaker));
    // The file's look-up falls back to last names: only the code itself counts as found.
    if (rs.eof() || rs.field(QStringLiteral("code")).text().trimmed().compare(strComaker.trimmed(), Qt::CaseInsensitive) != 0) {
        // Clears the maker of the previous look-up, so that filling a row from these details
        // blanks its cells.
        CoMakerDetails = CoMakerDetail{};
        CoMakerDetails.code = strComaker;
        return false;
    }
    auto f = [&](const char* name) { return rs.field(QLatin1String(name)); };
    CoMakerDetails.code = f("code").text();
    CoMakerDetails.name = coMakerName(f("LastName"), f("FirstName"), f("MiddleName"));
    CoMakerDetails.telNo = f("TelNo").text();
    CoMakerDetails.address = coMakerAddress(f("Barangay"), f("ZipCode"));
    CoMakerDetails.relationship = f("Relationship").text();
    CoMakerDetails.employerName = f("Employer Name").text();
    CoMakerDetails.employerAddress = f("Employer Address").text();
    CoMakerDetails.employerTelNo = f("Employer Tel. No.").text();
    CoMakerDetails.remarks = f("Remarks").text();
    return true;
}

// Writes the details next to the code without touching column 1. Cell col - 2 goes to column col,
// so column 5 takes cells[3], the relationship. The name comes separately because a browsed
// co-maker is shown under the search's own description. Empty details with an empty name blank the
// row.
void frmPromisory::fillMakerRow(int row, const CoMakerDetail& d, const QString& name)
{
    const QString cells[8] = {name, d.address, d.telNo, d.relationship, d.employerName, d.employerAddress, d.employerTelNo, d.remarks};
    for (int col = 2; col <= 9; ++col)
        grdMaker->SetText(row, col, cells[col - 2]);
}

// Lets the clerk pick a co-maker and puts the choice into the current row. When the search returns
// false, a message appears and the row stays as it was.
void frmPromisory::grdMaker_Browse()
{
    suite::clsBillingSearch& search = ModVELK::Billing->clsSearch;
    try {
        if (!search.SearchCoMaker(QString())) {
            ui::msgBox(QStringLiteral("Co-Maker Code does not exist..."), ui::Critical);
            return;
        }
        const int row = grdMaker->Row();
        // The look-up comes before the first write to the grid, so a database error leaves the
        // row's old code and details together.
        LoadCoMakerDetails(search.CoMakerCode);
        grdMaker->SetText(row, 1, search.CoMakerCode);
        fillMakerRow(row, CoMakerDetails, search.CoMakerDesc);
        // Records the picked code as already handled. Otherwise makerCodeTyped would take it for a
        // typed one, look it up again and replace the search's name.
        m_typedCode = search.CoMakerCode;
    } catch (const db::Error& e) {
        reportError(QStringLiteral("The co-maker could not be looked up."), e);
    }
}

// A code typed over another leaves nothing of the maker before it: the row shows the new
// code's maker, or only the code when the file does not hold it.
void frmPromisory::makerCodeTyped()
{
    if (grdMaker->Col() != 1)
        return;
    const int row = grdMaker->Row();
    const QString code = grdMaker->GetText(row, 1);
    if (code == m_typedCode)
        return;
    // Set before the look-up, so the same code is not queried again on a further validation, even
    // if this query fails.
    m_typedCode = code;
    try {
        // A cleared code needs no query: the rest of the row is blanked at once.
        if (code.trimmed().isEmpty()) {
            fillMakerRow(row, CoMakerDetail{}, QString());
            return;
        }
        LoadCoMakerDetails(code);
        fillMakerRow(row, CoMakerDetails, CoMakerDetails.name);
    } catch (const db::Error& e) {
        // The new code is already in the cell, so the former maker's details are removed before
        // the message appears.
        fillMakerRow(row, CoMakerDetail{}, QString());
        reportError(QStringLiteral("The co-maker could not be looked up."), e);
    }
}

// Passes a typed amount to the rules and shows what they make of it. While showAmounts is writing,
// its own setText calls come back here through textChanged; the m_showing test stops them from
// starting the rules over again.
void frmPromisory::amountEdited(PromissoryAmounts::Box box, const QString& text)
{
    if (m_showing)
        return;
    m_amounts.set(box, text);
    showAmounts();
}

// Writes the rules' results into the boxes without running the rules again; the box being
// typed in keeps its cursor, since its own text is not touched.
void frmPromisory::showAmounts()
{
    m_showing = true;
    for (int box = 0; box < PromissoryAmounts::BoxCount; ++box) {
        QLineEdit* b = m_amountBoxes[size_t(box)];
        const QString& t = m_amounts.text(PromissoryAmounts::Box(box));
        if (b->text() != t)
            b->setText(t);
    }
    m_showing = false;
}

// Serves both as the check on leaving the box and as the first check of a save. It asks only for a
// number, so 0 gets through; further refusals come from PromissorySave.
bool frmPromisory::amountIsValid()
{
    const QString t = txtAmount->text();
    if (t.isEmpty() || !db::isNumeric(t)) {
        ui::msgBox(QStringLiteral("Please a valid enter amount"), ui::Information);
        txtAmount->setFocus();
        return false;
    }
    return true;
}

// The box is read-only, so it can be blank after a failed load; this check then stops the save.
// Like amountIsValid, it also runs when the box is left.
bool frmPromisory::pnIsGiven()
{
    if (txtPN->text().isEmpty()) {
        ui::msgBox(QStringLiteral("Please enter PN Number"), ui::Information);
        txtPN->setFocus();
        return false;
    }
    return true;
}

// Collects the boxes as they stand, amounts still as text. Saving and printing both start from
// this, so a figure that is only in m_amounts must be shown before it counts.
PromissoryNoteValues frmPromisory::values() const
{
    PromissoryNoteValues v;
    v.admissionNumber = AdmissionNumber;
    v.hospNum = HospNum;
    v.dcrDate = dcrDate;
    v.dueDate = dtpDueDate->date();
    v.noticeDate = dtpNoticeDate->date();
    v.pnNumber = txtPN->text();
    // Grid rows 1 to 5 become makers 0 to 4, with code, name, address and telephone number from
    // columns 1 to 4. Empty rows are passed on as empty makers, so the positions hold.
    for (int r = 1; r <= 5; ++r)
        v.makers[size_t(r - 1)] = {grdMaker->GetText(r, 1), grdMaker->GetText(r, 2), grdMaker->GetText(r, 3), grdMaker->GetText(r, 4)};
    v.amount = txtAmount->text();
    v.remarks = txtRemarks->toPlainText();
    v.interestRate = txtInterestRate->text();
    v.deduction = txtDeduction->text();
    v.total = txtTotal->text();
    v.pf = txtPF->text();
    v.arBalance = txtARBalance->text();
    v.loa = txtLOA->text();
    v.creditCard = txtCreditCard->text();
    v.mbf = txtMBF->text();
    v.approvedBy = txtApprovedBy->text();
    v.admitting = txtAdmitting->text();
    v.billing = txtBilling->text();
    v.receivable = txtAR->text();
    v.collateral = txtCollateral->text();
    v.terms = txtTermofPayment->text();
    for (size_t k = 0; k < 6; ++k) {
        v.additional[k] = txtAdd[k]->text();
        v.additionalValue[k] = txtAddVal[k]->text();
    }
    // The order is the one in which promissoryNoteValues hands the kinds to the report.
    v.collateralKinds = {chkTCT->isChecked(), chkRCM->isChecked(), chkCHM->isChecked(), chkPostDated->isChecked(),
                         chkOthers->isChecked()};
    return v;
}

// Asks the rules first and goes to the database only when they have no objection. An objection is
// shown with the focus put on the box it concerns. Returns true only when the note is saved, and
// the caller prints on that condition alone.
bool frmPromisory::UpdatePromisory()
{
    const PromissorySave save(values(), site());
    const QString refusal = save.refusal();
    if (!refusal.isEmpty()) {
        ui::msgBox(refusal, ui::Critical, QStringLiteral("Error"));
        switch (save.refusedBox()) {
        case PromissorySave::Box::Amount: txtAmount->setFocus(); break;
        case PromissorySave::Box::InterestRate: txtInterestRate->setFocus(); break;
        case PromissorySave::Box::Number: txtPN->setFocus(); break;
        case PromissorySave::Box::None: break;
        }
        return false;
    }
    try {
        // Declared inside the try block, so it is destroyed before the catch block shows its
        // message.
        ui::BusyPointer busy(this);
        // printNote reads this box again, so the paper carries the number under which the note was
        // saved.
        txtPN->setText(save.save(connection()));
        return true;
    } catch (const db::Error& e) {
        reportError(QStringLiteral("An error occured while saving the data!"), e);
        return false;
    }
}

// Leaves its answer in NoteExists. If the query throws, the flag keeps its former value, which is
// why the caller returns without reading it.
void frmPromisory::InfoCount(const QString& strIDNum)
{
    NoteExists = connection().open(PromissoryStatements::noteExists(strIDNum)).recordCount() >= 1;
}

void frmPromisory::cmdOptions_Click(int index)
{
    switch (index) {
    case 0: {
        // Whatever a shortcut pressed with the focus still in a box: the checks and the figures
        // from the boxes as they stand.
        if (!amountIsValid() || !pnIsGiven())
            return;
        // Deduction has to be set before the total, which reads it back from m_amounts. With LOA
        // 500, credit card 300 and MBF 200 the deduction is 1000, and a balance of 5000 then gives
        // a total of 4000.
        m_amounts.set(PromissoryAmounts::Deduction,
                      (db::valAmount(txtLOA->text()) + db::valAmount(txtCreditCard->text()) + db::valAmount(txtMBF->text())).plain());
        m_amounts.set(PromissoryAmounts::Total,
                      (db::valAmount(txtARBalance->text()) - db::valAmount(m_amounts.text(PromissoryAmounts::Deduction))).plain());
        // UpdatePromisory reads the boxes and not m_amounts, so the two new figures must be on
        // screen before it runs.
        showAmounts();
        if (!UpdatePromisory())
            return;
        ui::msgBox(QStringLiteral("Data successfully saved"), ui::Information);
        // Closes the window when printing succeeds, so no code that uses the window should follow.
        // If printing fails the note is already saved, and the window stays open for a reprint.
        printNote(false);
        break;
    }
    case 1:
        // Escape and the close box press Cancel too: typed work is not lost without a question.
        if (!m_loaded.mayLeave(*this, windowTitle()))
            return;
        unload();
        break;
    case 2:
        try {
            InfoCount(AdmissionNumber);
        } catch (const db::Error& e) {
            reportError(QStringLiteral("The promissory note could not be looked up."), e);
            return;
        }
        // Without a stored note nothing is printed and the window stays open.
        if (NoteExists)
            printNote(true);
        break;
    }
}

// Prints from the boxes for a first print and a reprint alike, then the doctors' note, and closes
// the window only when both went through. On a database error it restores the pointer and leaves
// the window open.
void frmPromisory::printNote(bool reprint)
{
    try {
        ModVELK::LoadReport(ModVELK::ReportFile(QStringLiteral("PromissoryNote.rpt")),
                            promissoryNoteValues(values(), PatientName, Address, TelNum, reprint));
        // KTV's note leaves its doctors' fees out when it is first printed.
        if (reprint || site() != QLatin1String("KTV"))
            ModVELK::LoadSubreport(QStringLiteral("ProfessionalFees"), {db::Value(AdmissionNumber)});
        ModVELK::ShowReport(false, QStringLiteral("Promissory Note"), false, true);
        printDoctorsNote();
    } catch (const db::Error& e) {
        ui::setMousePointer(ui::Pointer::Default);
        reportError(QStringLiteral("The promissory note could not be printed."), e);
        return;
    }
    // Kept last, because the steps before it still read the window's boxes and the patient's
    // fields.
    unload();
}

// Prints a second report when the admission has doctors' fees, and does nothing otherwise. It
// loads a report of its own, so it must follow the showing of the promissory note. Its database
// errors are handled by printNote.
void frmPromisory::printDoctorsNote()
{
    const db::Recordset fees = connection().open(PromissoryStatements::doctorsFees(AdmissionNumber), db::CursorType::Dynamic,
                                                 db::LockType::ReadOnly);
    if (fees.eof())
        return;
    // These values go by position: admission, patient, due date and the name of the employee
    // printing.
    ModVELK::LoadReport(ModVELK::ReportFile(QStringLiteral("DoctorsNote.rpt")),
                        {db::Value(AdmissionNumber), db::Value(PatientName),
                         db::Value(dtpDueDate->date().toString(QStringLiteral("MM/dd/yyyy"))),
                         db::Value(ModVELK::CurrentUser->employeename())});
    ModVELK::ShowReport(false, QStringLiteral("Doctors Note"), false, true);
}

// Builds the report's values by position: 25 fixed ones, then the collateral kinds, the additional
// items and their amounts. Inserting one in the middle shifts those after it, so the report has to
// change with it. Of the five makers only the first two are passed.
std::vector<db::Value> promissoryNoteValues(const PromissoryNoteValues& v, const QString& patientName,
                                            const QString& patientAddress, const QString& patientTelNum, bool reprint)
{
    // Dates go over as text, so 5 March 2024 becomes "03/05/2024"; an invalid date becomes an
    // empty text.
    const auto date = [](const QDate& d) { return db::Value(d.toString(QStringLiteral("MM/dd/yyyy"))); };
    std::vector<db::Value> out{db::Value(v.admissionNumber),
                               db::Value(patientName),
                               db::Value(printedAmount(v.amount)),
                               date(v.noticeDate),
                               date(v.dueDate),
                               db::Value(printedAmount(v.total)),
                               db::Value(v.approvedBy),
                               db::Value(v.admitting),
                               db::Value(v.billing),
                               db::Value(v.receivable),
                               db::Value(patientAddress),
                               db::Value(patientTelNum),
                               db::Value(v.makers[0].name),
                               db::Value(v.makers[0].address),
                               db::Value(v.makers[0].telNo),
                               db::Value(v.makers[1].name),
                               db::Value(v.makers[1].address),
                               db::Value(v.makers[1].telNo),
                               db::Value(v.collateral),
                               db::Value(v.remarks),
                               db::Value(v.terms),
                               db::Value(reprint ? QStringLiteral("REPRINT") : QString()),
                               db::Value(ModVELK::HospitalInfo.Company),
                               db::Value(ModVELK::HospitalInfo.Address1),
                               db::Value(v.pnNumber)};
    // Added for every site, including those that do not show the check boxes, so that the values
    // after them keep their positions.
    for (bool kind : v.collateralKinds)
        out.push_back(db::Value(kind));
    for (const QString& t : v.additional)
        out.push_back(db::Value(t));
    // The amounts follow as a block of their own: the first item's amount comes after the last
    // item's text, not beside its own.
    for (const QString& t : v.additionalValue)
        out.push_back(db::Value(t));
    return out;
}

} // namespace collections
