/*
 * Drives the window in which a clerk picks a discount type for one admission, has the discount
 * computed line by line, corrects it and posts it. Go reads what stands for the type and decides
 * which rate inputs appear; Compute then reads the rates and charge lines and keeps the result in
 * m_rows. The grid is only a picture of m_rows: cell corrections and rate changes alter the rows
 * and total boxes first, then redraw. m_computed opens correction, recomputation and saving, and
 * the resets close it again. m_loaded is retaken after each load or reset, so that leaving asks
 * only about work done since.
 */
#include "adjustments/discount_computation.h"
#include "app/database_error.h"
#include "adjustments/discount_posting.h"
#include "app/modar.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "controls/ctl_grid.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/suite/current_user.h"
#include "platform/ui/key_filter.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workstation.h"
#include "platform/ui/window_catalog.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace adjustments {

namespace {

// The order is that of the cells in a DiscountRow, because showRows copies cell c to column c. A
// column of width 0 takes no room but still receives its text.
const std::pair<const char*, int> kDiscountGridColumns[kDiscountColumns] = {
    {"REVENUEID ID", 700}, {"DEPARTMENT", 3500}, {"GROSS AMOUNT", 1500}, {"PHILHEALTH", 1500}, {"", 0}, {"", 0},
    {"DISCOUNT", 1500},    {"", 0},              {"", 0},               {"ITEMID", 0},        {"LOCATIONID", 0}};

// Boxes are read-only unless the caller says otherwise. Here only the senior citizen ID asks for
// typing at once; the rate box is opened later, in formLoad, where the site types its rate.
QLineEdit* discBox(QWidget* parent, const QString& name, bool readOnly = true)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setReadOnly(readOnly);
    return b;
}

// The up-down arrows of the rate: the arrow keys step it as the two buttons do.
class RateArrows : public QObject {
public:
    // The watched widget is also the parent, so the filter is destroyed with it and needs no other
    // owner.
    RateArrows(QWidget* w, std::function<void(int)> step) : QObject(w), m_step(std::move(step)) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Other keys are passed on, so Tab still moves the focus away from the arrows.
        if (key != Qt::Key_Up && key != Qt::Key_Down)
            return false;
        // Up steps by 1 and Down by -1. Returning true afterwards consumes the key, so the widget
        // does not act on it a second time.
        m_step(key == Qt::Key_Up ? 1 : -1);
        return true;
    }

private:
    std::function<void(int)> m_step;
};

} // namespace

// Builds and wires the controls without reading the database; formLoad does the reading once the
// admission's fields are set. The window starts with nothing computed, so saving and the grid are
// closed.
frmDiscountComputation::frmDiscountComputation() : ui::Form(QStringLiteral("frmDiscountComputation"))
{
    setWindowTitle(QStringLiteral("Discount Computation"));
    txtIDNum = discBox(this, QStringLiteral("txtIDNum"));
    txtRoom = discBox(this, QStringLiteral("txtRoom"));
    txtHospNum = discBox(this, QStringLiteral("txtHospNum"));
    txtAccount = discBox(this, QStringLiteral("txtAccount"));
    for (int i = 0; i < 3; ++i)
        txtPatientName[i] = discBox(this, ui::controlName(QStringLiteral("txtPatientName"), i));
    cmbDiscount = new QComboBox(this);
    cmbDiscount->setObjectName(QStringLiteral("cmbDiscount"));
    cmbDiscount->setMinimumContentsLength(30);
    cmdGo = new QPushButton(QStringLiteral("Go"), this);
    cmdGo->setObjectName(QStringLiteral("cmdGo"));
    chkSeniorCitizen = new QCheckBox(QStringLiteral("Senior Citizen"), this);
    chkSeniorCitizen->setObjectName(QStringLiteral("chkSeniorCitizen"));
    txtSeniorCitizenID = discBox(this, QStringLiteral("txtSeniorCitizenID"), false);
    fmeRate = new QGroupBox(QStringLiteral(" Disc Rate "), this);
    fmeRate->setObjectName(QStringLiteral("fmeRate"));
    txtRate = discBox(fmeRate, QStringLiteral("txtRate"));
    // The starting rate in percent: Compute with this text untouched works with 5 / 100 = 0.05,
    // except for the senior type, which has its own fixed rate.
    txtRate->setText(QStringLiteral("5"));
    txtRate->setAlignment(Qt::AlignRight);
    cmdRate = new QWidget(fmeRate);
    cmdRate->setObjectName(QStringLiteral("cmdRate"));
    // The holder takes the focus and its two buttons do not, because RateArrows listens on the
    // holder. A click on a button therefore leaves the arrow keys working if the holder had the
    // focus.
    cmdRate->setFocusPolicy(Qt::StrongFocus);
    cmdRateUp = new QToolButton(cmdRate);
    cmdRateUp->setObjectName(QStringLiteral("cmdRateUp"));
    cmdRateUp->setArrowType(Qt::UpArrow);
    cmdRateUp->setFocusPolicy(Qt::NoFocus);
    cmdRateDown = new QToolButton(cmdRate);
    cmdRateDown->setObjectName(QStringLiteral("cmdRateDown"));
    cmdRateDown->setArrowType(Qt::DownArrow);
    cmdRateDown->setFocusPolicy(Qt::NoFocus);
    auto* arrows = new QVBoxLayout(cmdRate);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(cmdRateUp);
    arrows->addWidget(cmdRateDown);
    auto* rateRow = new QHBoxLayout(fmeRate);
    rateRow->addWidget(txtRate);
    rateRow->addWidget(new QLabel(QStringLiteral("%"), fmeRate));
    rateRow->addWidget(cmdRate);

    grdSeniorDiscount = new ctlGrid(this);
    grdSeniorDiscount->setObjectName(QStringLiteral("grdSeniorDiscount"));
    grdSeniorDiscount->SetSkipFirstValidate(false);
    grdSeniorDiscount->setMinimumSize(760, 260);
    txtCharges = discBox(this, QStringLiteral("txtCharges"));
    txtPHIC = discBox(this, QStringLiteral("txtPHIC"));
    txtDiscount = discBox(this, QStringLiteral("txtDiscount"));
    txtProfDiscount = discBox(this, QStringLiteral("txtProfDiscount"));
    txtTotalSenior = discBox(this, QStringLiteral("txtTotalSenior"));
    for (QLineEdit* b : {txtCharges, txtPHIC, txtDiscount, txtProfDiscount, txtTotalSenior})
        b->setAlignment(Qt::AlignRight);
    chkPerItem = new QCheckBox(QStringLiteral("Per Item"), this);
    chkPerItem->setObjectName(QStringLiteral("chkPerItem"));
    lblDiscount = new QLabel(QStringLiteral("Total Computed Discount"), this);
    lblDiscount->setObjectName(QStringLiteral("lblDiscount"));
    lblProfDiscount = new QLabel(QStringLiteral("PROF. DISC.:"), this);
    lblProfDiscount->setObjectName(QStringLiteral("lblProfDiscount"));
    auto button = [this](const char* caption, const char* name) {
        auto* b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    cmdCompute = button("Compute ", "cmdCompute");
    cmdSaveDiscount = button("&Save   ", "cmdSaveDiscount");
    cmdPrintDiscount = button("Save/&Print", "cmdPrintDiscount");
    cmdReprintDiscount = button("&Reprint ", "cmdReprintDiscount");
    cmdCancelDiscount = button("&Cancel  ", "cmdCancelDiscount");

    auto* admission = new QGroupBox(QStringLiteral("Admission Info"), this);
    auto* a = new QGridLayout(admission);
    const std::pair<const char*, QLineEdit*> admissionBoxes[] = {
        {"Adm. #", txtIDNum}, {"Room #", txtRoom}, {"Hosp. #", txtHospNum}, {"Account #", txtAccount}};
    for (int i = 0; i < 4; ++i) {
        // Two label-and-box pairs go on each row: i / 2 is the row and 2 * (i % 2) the label's
        // column. For i = 3, Account #, that is row 1, label in column 2 and box in column 3.
        a->addWidget(new QLabel(QLatin1String(admissionBoxes[i].first), admission), i / 2, 2 * (i % 2));
        a->addWidget(admissionBoxes[i].second, i / 2, 2 * (i % 2) + 1);
    }
    auto* name = new QGroupBox(QStringLiteral("Patient's Name"), this);
    auto* n = new QGridLayout(name);
    const char* const nameLabels[] = {"Last Name", "First Name", "Middle Name"};
    for (int i = 0; i < 3; ++i) {
        n->addWidget(new QLabel(QLatin1String(nameLabels[i]), name), 0, i);
        n->addWidget(txtPatientName[i], 1, i);
    }
    auto* top = new QHBoxLayout;
    top->addWidget(admission, 1);
    top->addWidget(name, 1);
    auto* type = new QHBoxLayout;
    type->addWidget(new QLabel(QStringLiteral("Discount Type"), this));
    type->addWidget(cmbDiscount, 1);
    type->addWidget(cmdGo);
    type->addWidget(chkSeniorCitizen);
    type->addWidget(txtSeniorCitizenID);
    type->addWidget(fmeRate);
    auto* totals = new QGridLayout;
    totals->addWidget(new QLabel(QStringLiteral("GRAND TOTAL:"), this), 0, 0);
    totals->addWidget(txtCharges, 0, 1);
    totals->addWidget(txtPHIC, 0, 2);
    totals->addWidget(txtDiscount, 0, 3);
    totals->addWidget(chkPerItem, 1, 0);
    totals->addWidget(lblProfDiscount, 1, 2, Qt::AlignRight);
    totals->addWidget(txtProfDiscount, 1, 3);
    totals->addWidget(lblDiscount, 2, 2, Qt::AlignRight);
    totals->addWidget(txtTotalSenior, 2, 3);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    for (QPushButton* b : {cmdCompute, cmdSaveDiscount, cmdPrintDiscount, cmdReprintDiscount, cmdCancelDiscount})
        bar->addWidget(b);
    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addLayout(type);
    page->addWidget(grdSeniorDiscount, 1);
    page->addLayout(totals);
    page->addLayout(bar);

    // The boxes that only show are skipped by Tab: the keys go from the type to the buttons.
    for (QLineEdit* b : {txtIDNum, txtRoom, txtHospNum, txtAccount, txtPatientName[0], txtPatientName[1], txtPatientName[2],
                         txtCharges, txtPHIC, txtDiscount, txtProfDiscount, txtTotalSenior})
        b->setFocusPolicy(Qt::ClickFocus);
    QWidget* order[] = {cmbDiscount, cmdGo, chkSeniorCitizen, txtSeniorCitizenID, txtRate, cmdRate, grdSeniorDiscount,
                        chkPerItem, cmdCompute, cmdSaveDiscount, cmdPrintDiscount, cmdReprintDiscount, cmdCancelDiscount};
    // Each step links a control to its successor, so the loop stops one short of the end. A
    // control added to the window needs its place in this array to be reached in the intended
    // order.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // These start hidden because they depend on data: formLoad shows the per-item controls where
    // the site offers them, and Go shows the senior controls for the senior type.
    chkPerItem->hide();
    txtProfDiscount->hide();
    lblProfDiscount->hide();
    chkSeniorCitizen->hide();
    txtSeniorCitizenID->hide();
    txtSeniorCitizenID->setEnabled(false);
    txtRate->setReadOnly(true);
    // Save and Save/Print stay closed until ComputeDiscount has finished, since before that there
    // are no computed rows to post.
    cmdSaveDiscount->setEnabled(false);
    cmdPrintDiscount->setEnabled(false);
    grdSeniorDiscount->SetEnabled(false);

    // Escape does what Cancel does, as in the program's other windows.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] { cancel(); });
    // A failing statement is told in a message; the window stays as the statement left it.
    auto guarded = [this](std::function<void()> work) {
        // The returned handler owns its copy of the work, so it stays valid after the constructor
        // ends. Only db::Error is caught here; saving and reprinting catch it themselves with
        // their own messages and are therefore connected without this wrapper.
        return [this, work = std::move(work)] {
            try {
                work();
            } catch (const db::Error& e) {
                // The pointer is restored before the message, so that the clerk does not answer it
                // under a waiting pointer.
                ui::setMousePointer(ui::Pointer::Default, this);
                app::reportDatabaseError(QStringLiteral("The discount window could not be prepared."), e, QStringLiteral("Error"), u"adjustments");
            }
        };
    };
    connect(cmdGo, &QPushButton::clicked, this, guarded([this] { cmdGo_Click(); }));
    // stateChanged also fires when code changes the box, so the setChecked calls in cmdGo_Click
    // run this handler too. Setting the state the box already has emits nothing.
    connect(chkSeniorCitizen, &QCheckBox::stateChanged, this, guarded([this] { chkSeniorCitizen_Click(); }));
    // The check answers true even when the write failed and was reported, so a database error
    // cannot hold the focus in the ID box.
    new ui::LeaveCheck(txtSeniorCitizenID, [this, leave = guarded([this] { txtSeniorCitizenID_Leave(); })] {
        leave();
        return true;
    });
    // Digits, the point, Backspace (8), Tab (9), Enter (13) and Escape (27) are returned unchanged
    // and everything else becomes 0. A minus sign is thus turned away here, while txtRate_Leave
    // still tests the range of the whole text.
    new ui::KeyFilter(txtRate, [](int k) {
        return (k >= '0' && k <= '9') || k == '.' || k == 8 || k == 9 || k == 13 || k == 27 ? k : 0;
    });
    new ui::LeaveCheck(txtRate, [this] { return txtRate_Leave(); }, {cmdCancelDiscount});
    new RateArrows(cmdRate, [this](int d) { d > 0 ? cmdRate_Up() : cmdRate_Down(); });
    connect(cmdRateUp, &QToolButton::clicked, this, [this] { cmdRate_Up(); });
    connect(cmdRateDown, &QToolButton::clicked, this, [this] { cmdRate_Down(); });
    connect(cmdCompute, &QPushButton::clicked, this, guarded([this] { cmdCompute_Click(); }));
    connect(cmdSaveDiscount, &QPushButton::clicked, this, [this] { cmdSaveDiscount_Click(); });
    connect(cmdPrintDiscount, &QPushButton::clicked, this, [this] { cmdPrintDiscount_Click(); });
    connect(cmdReprintDiscount, &QPushButton::clicked, this, [this] { cmdReprintDiscount_Click(); });
    connect(cmdCancelDiscount, &QPushButton::clicked, this, [this] { cmdCancelDiscount_Click(); });

    // The grid's own entry box is the cell editor: it opens over the discount and the PHIC share
    // of report lines only, takes numbers only, and after Enter moves down the same column.
    connect(grdSeniorDiscount, &ctlGrid::EnterCell, this, [this](bool* cancel) {
        ctlGrid& g = *grdSeniorDiscount;
        // Set by AfterValidate when it moved the editor itself. The first entry after that move
        // reopens the two columns locked for it, which otherwise would stay closed to the clerk.
        if (m_moving) {
            m_moving = false;
            g.SetColumnLock(dcPhic, false);
            g.SetColumnLock(dcDiscount, false);
            // There was no further line to edit, so this entry is cancelled and the editor stays
            // closed. The flag is cleared at once, so the next cell the clerk picks is judged
            // normally.
            if (m_stayHidden) {
                m_stayHidden = false;
                *cancel = true;
                return;
            }
        }
        *cancel = !chooseCell(g.Row(), g.Col());
    });
    connect(grdSeniorDiscount, &ctlGrid::ValidateEntry, this, [this](bool* cancel) {
        // A refused text is replaced by the one the cell held when it was chosen, and the cancel
        // keeps the grid from accepting the entry.
        if (!applyCell(grdSeniorDiscount->TextEntry())) {
            grdSeniorDiscount->SetTextEntry(m_oldCell);
            *cancel = true;
        }
    });
    connect(grdSeniorDiscount, &ctlGrid::AfterValidate, this, [this] {
        ctlGrid& g = *grdSeniorDiscount;
        const int col = g.Col();
        // The correction may have changed other cells of m_rows as well, so the whole grid is
        // redrawn before the editor moves on.
        showRows();
        const int next = moveOn();
        // The grid's own move would go to the next open column; the editor goes down instead.
        m_moving = true;
        // moveOn gives 0 when the line below cannot be edited; EnterCell then reads this flag and
        // keeps the editor closed.
        m_stayHidden = next == 0;
        // Rows() counts the heading row. With three rows in m_rows it is 4, and the last row that
        // can be set is 3.
        if (next > 0 && next < g.Rows())
            g.SetRow(next);
        g.SetCol(col);
        // Both editable columns are locked so that the grid finds no open column for its own move.
        // The locks last until the next EnterCell, which sees m_moving and lifts them.
        g.SetColumnLock(dcPhic, true);
        g.SetColumnLock(dcDiscount, true);
    });
}

// Registered during static initialisation under the same name the constructor gives to ui::Form.
// The factory makes a new window on each call, so no state passes from one opening to the next
// through the entry.
const ui::CatalogEntry frmDiscountComputationEntry(QStringLiteral("frmDiscountComputation"),
                                                   [] { return std::make_unique<frmDiscountComputation>(); });

// Needs a signed-on user with a connection: both pointers are followed without a test, so this
// cannot be called before sign-on.
db::Connection& frmDiscountComputation::connection() const { return *ModVELK::CurrentUser->SQLCONNECTION(); }

DiscountSite frmDiscountComputation::site() const
{
    return {ModVELK::HospitalInfo.ClientName, ModVELK::HospitalInfo.isHMOItemized};
}

// The code is the first two characters of the list text and the description starts at the fifth,
// so the two between are dropped. "ab: some text" gives "AB" here and "SOME TEXT" in
// listDescription; the blank item gives an empty string in both.
QString frmDiscountComputation::listCode() const { return cmbDiscount->currentText().left(2).toUpper(); }

QString frmDiscountComputation::listDescription() const { return cmbDiscount->currentText().mid(4).toUpper(); }

// The opener must have set IDNum, HospNum, Account, the room and the names beforehand. They are
// copied to the boxes here, while the later statements read the members and not the boxes.
void frmDiscountComputation::formLoad()
{
    txtIDNum->setText(IDNum);
    txtRoom->setText(RoomNo);
    txtHospNum->setText(HospNum);
    txtAccount->setText(Account);
    txtPatientName[0]->setText(LastName);
    txtPatientName[1]->setText(FirstName);
    txtPatientName[2]->setText(MiddleName);
    grdSeniorDiscount->SetEnabled(false);
    fmeRate->show();
    DiscountCode.clear();
    db::Recordset rs = connection().open(DiscountStatements::types());
    if (!rs.eof()) {
        cmbDiscount->clear();
        // The blank first item stands for no choice: listCode is then empty, Go stops early and
        // Compute asks for a type. The resets return to it as index 0, so it has to stay first.
        cmbDiscount->addItem(QString());
        for (; !rs.eof(); rs.moveNext())
            cmbDiscount->addItem(rs.field(QStringLiteral("DiscountType")).text());
        cmdCompute->setEnabled(false);
        cmdReprintDiscount->setEnabled(false);
        cmbDiscount->setCurrentIndex(0);
    }
    const DiscountSite s = site();
    if (s.offersPerItem()) {
        chkPerItem->show();
        txtProfDiscount->show();
        lblProfDiscount->show();
    }
    if (s.typesRate()) {
        txtRate->setReadOnly(false);
        cmdRate->hide();
    }
    // setBoxes covers the discount, professional discount and PHIC figures; the charges and the
    // standing discount lie outside it and are set one by one below.
    setBoxes(DiscountBoxes{});
    txtCharges->setText(QStringLiteral("0.00"));
    txtTotalSenior->setText(QStringLiteral("0.00"));
    cmbDiscount->setFocus();
    // Taken last, so the filled boxes count as the starting state and not as the clerk's changes.
    m_loaded.take(*this);
}

// Gathers the figures that a cell correction or a new rate adjusts, so those computations work on
// a plain value and not on widgets. m_phicBreakdown travels with them although no box shows it;
// setBoxes is the way back.
DiscountBoxes frmDiscountComputation::boxes() const
{
    DiscountBoxes b;
    b.discount = txtDiscount->text();
    b.profDiscount = txtProfDiscount->text();
    b.phic = txtPHIC->text();
    b.phicBreakdown = m_phicBreakdown;
    return b;
}

void frmDiscountComputation::setBoxes(const DiscountBoxes& b)
{
    txtDiscount->setText(b.discount);
    txtProfDiscount->setText(b.profDiscount);
    txtPHIC->setText(b.phic);
    m_phicBreakdown = b.phicBreakdown;
}

// Reads the discount already standing for DiscountCode, which must be set first. The reference
// number and amount are kept as a pair for save to send along. True means that a record exists,
// even if its amount is zero.
bool frmDiscountComputation::LoadSavedDiscount()
{
    db::Recordset rs = connection().open(DiscountStatements::savedDiscount(IDNum, DiscountCode));
    if (rs.eof()) {
        // Nothing of this type stands on the admission: no other type's figure may stay in the
        // box, or the save would reverse it under this type.
        txtTotalSenior->setText(QStringLiteral("0.00"));
        m_savedRefNum.clear();
        cmdReprintDiscount->setEnabled(false);
        return false;
    }
    m_savedRefNum = rs.field(QStringLiteral("RefNum")).text().trimmed();
    const db::Currency amount = rs.field(QStringLiteral("Amount")).toCurrency();
    txtTotalSenior->setText(amount.grouped());
    // Only an amount above zero opens Reprint; a record standing at zero does not.
    if (amount.isPositive())
        cmdReprintDiscount->setEnabled(true);
    return true;
}

// The ID is looked up by HospNum, whereas the senior flag is read and written by IDNum. Without a
// record the box is emptied, so no earlier ID stays in it.
void frmDiscountComputation::loadSeniorCitizenID()
{
    db::Recordset rs = connection().open(DiscountStatements::seniorCitizenID(HospNum));
    txtSeniorCitizenID->setText(rs.eof() ? QString() : rs.field(QStringLiteral("SeniorCitizenID")).text());
}

// Sets the window up for the chosen type. The senior type shows its check box and ID in place of
// the rate; another type shows the rate box only when the rates query finds nothing for it. The
// snapshot is taken on every way out, the early returns and a failing statement included.
void frmDiscountComputation::cmdGo_Click()
{
    // What Go reads is the type's standing discount, no work of the clerk's yet.
    const auto read = qScopeGuard([this] { m_loaded.take(*this); });
    DiscountCode = listCode();
    chkSeniorCitizen->hide();
    txtSeniorCitizenID->hide();
    // With no type chosen there is nothing to look up; the senior controls were hidden first so
    // that those of an earlier type do not linger.
    if (DiscountCode.trimmed().isEmpty())
        return;
    LoadSavedDiscount();
    lblDiscount->setText(QStringLiteral("TOTAL COMPUTED ") + listDescription());
    if (DiscountCode == kSeniorDiscountCode) {
        fmeRate->hide();
        chkSeniorCitizen->show();
        txtSeniorCitizenID->show();
        db::Recordset rs = connection().open(DiscountStatements::seniorTest(IDNum));
        const bool senior = !rs.eof() && rs.field(QStringLiteral("SeniorCitizen")).toBool();
        if (senior) {
            chkSeniorCitizen->setChecked(true); // a change runs the box's click
            txtSeniorCitizenID->setEnabled(true);
            // Called here as well because setChecked emits nothing when the box was already
            // checked, and the handler then would not have read the ID.
            loadSeniorCitizenID();
            cmdCompute->setEnabled(true);
        } else {
            // If this changes the box, its handler enables the ID box and fills it. Disabling and
            // clearing must therefore come after it, or the ID would stay open for an admission
            // that is not flagged.
            chkSeniorCitizen->setChecked(false);
            txtSeniorCitizenID->setEnabled(false);
            txtSeniorCitizenID->clear();
            // The senior discount waits for the flag: checking the box runs
            // chkSeniorCitizen_Click, which opens Compute.
            cmdCompute->setEnabled(false);
        }
        return;
    }
    db::Recordset rates = connection().open(DiscountStatements::rates(DiscountCode, Account, IDNum));
    if (rates.eof()) {
        fmeRate->show();
        cmdCompute->setEnabled(true);
        txtRate->setFocus();
    } else {
        fmeRate->hide();
        cmdCompute->setEnabled(true);
    }
}

// The flag is written as soon as the box changes and not with Save, so Cancel does not take it
// back. Since Go can trigger this handler by setting the box, it must also work without a click.
void frmDiscountComputation::chkSeniorCitizen_Click()
{
    const bool checked = chkSeniorCitizen->isChecked();
    connection().execute(DiscountStatements::seniorFlagWrite(IDNum, checked));
    loadSeniorCitizenID();
    if (checked)
        cmdCompute->setEnabled(true);
    // The ID box takes the focus only when it was closed before, so a later change of the check
    // box does not pull the focus to it.
    if (!txtSeniorCitizenID->isEnabled()) {
        txtSeniorCitizenID->setEnabled(true);
        txtSeniorCitizenID->setFocus();
    }
}

bool frmDiscountComputation::txtSeniorCitizenID_Leave()
{
    // A blank box writes nothing, so emptying it leaves the stored ID as it was.
    if (!txtSeniorCitizenID->text().trimmed().isEmpty())
        connection().execute(DiscountStatements::seniorIDWrite(HospNum, txtSeniorCitizenID->text()));
    return true;
}

// Lays out headings and locks and starts over with one blank row, dropping whatever m_rows held.
// Two grid rows, the heading and one line, match that single entry. The resets use it to clear a
// computation.
void frmDiscountComputation::SetUpDiscountGrid()
{
    ctlGrid& g = *grdSeniorDiscount;
    g.SetCols(kDiscountColumns);
    g.SetRows(2);
    for (int c = 0; c < kDiscountColumns; ++c) {
        g.SetColWidth(c, kDiscountGridColumns[c].second);
        g.SetText(0, c, QLatin1String(kDiscountGridColumns[c].first));
    }
    for (int c = 1; c < kDiscountColumns; ++c) {
        // Of the columns from 1 on, only PHIC and discount are open for typing, and only these two
        // have blank entries validated.
        g.SetColumnLock(c, c != dcPhic && c != dcDiscount);
        g.ValidateBlank(c, c == dcPhic || c == dcDiscount);
    }
    g.SetColumnFilter(dcPhic, 2);
    g.SetColumnFilter(dcDiscount, 2);
    g.SetEnabled(true);
    m_rows = DiscountRows{DiscountRow{}};
    // Must precede showRows, which does nothing while the grid has no layout.
    m_laidOut = true;
    showRows();
}

// Copies m_rows to the grid, one way: text changed in the grid alone would be overwritten here.
// Row 0 holds the headings, so m_rows[r] appears in grid row r + 1.
void frmDiscountComputation::showRows()
{
    ctlGrid& g = *grdSeniorDiscount;
    if (!m_laidOut)
        return;
    // The grid is resized only when the line count changed, so a correction or a new rate just
    // rewrites the texts.
    if (g.Rows() != int(m_rows.size()) + 1)
        g.SetRows(int(m_rows.size()) + 1);
    for (size_t r = 0; r < m_rows.size(); ++r)
        for (int c = 0; c < kDiscountColumns; ++c)
            g.SetText(int(r) + 1, c, m_rows[r][size_t(c)]);
}

void frmDiscountComputation::cmdCompute_Click()
{
    DiscountCode = listCode();
    DiscountDescription = listDescription();
    if (DiscountCode.isEmpty()) {
        ui::msgBox(QStringLiteral("Please select discount type."), ui::Information, QStringLiteral("Important"));
        cmbDiscount->setCurrentIndex(0);
        cmbDiscount->setEnabled(true);
        txtTotalSenior->setText(QStringLiteral("0.00"));
        DiscountCode.clear();
        DiscountDescription.clear();
        return;
    }
    // The discount standing is the chosen type's, whichever type Go last loaded: the save
    // reverses it under this type.
    LoadSavedDiscount();
    // The type is locked while its computation stands, because save posts under DiscountCode and
    // the list should still show that type. Saving and Cancel unlock it.
    cmbDiscount->setEnabled(false);
    cmdCompute->setEnabled(false);
    lblDiscount->setText(QStringLiteral("TOTAL COMPUTED ") + DiscountDescription);
    // The layout has to come first: ComputeDiscount ends in showRows, which would otherwise draw
    // nothing.
    SetUpDiscountGrid();
    // Rates are passed on as fractions. The senior type takes a fixed 0.2 whatever the rate box
    // says; for others a text of "12.5" becomes 0.125.
    ComputeDiscount(DiscountCode, DiscountCode == kSeniorDiscountCode ? 0.2 : discountNumber(txtRate->text()) / 100.0);
}

// Collects the type's rates and the admission's charge lines, has computeDiscount work out the
// rows and totals, and stores and shows them. The rates found and the fallback rate are both
// handed over; the choice between them is made there.
void frmDiscountComputation::ComputeDiscount(const QString& code, double rate)
{
    TotalDiscount = TotalCharges = TotalPHIC = TotalProfDiscount = db::Currency{};
    db::Connection& c = connection();
    std::vector<DiscountRateRow> rates;
    // The rate columns are read by position, so the order in which the statement selects them
    // matters.
    for (db::Recordset rs = c.open(DiscountStatements::rates(code, Account, IDNum)); !rs.eof(); rs.moveNext())
        rates.push_back({rs.field(0).text().trimmed(), rs.field(1).toDouble(), rs.field(2).text().trimmed()});
    const bool perItem = chkPerItem->isChecked();
    // The per-item preparation is executed before the lines are opened, so the query below sees
    // its effect.
    if (perItem)
        c.execute(DiscountStatements::perItemPreparation(IDNum, code));
    std::vector<DiscountSourceLine> lines;
    for (db::Recordset rs = c.open(DiscountStatements::lines(IDNum, code, perItem)); !rs.eof(); rs.moveNext()) {
        auto text = [&](const char* f) { return rs.field(QLatin1String(f)).text(); };
        auto money = [&](const char* f) {
            const db::Value& v = rs.field(QLatin1String(f));
            // A null or empty amount counts as zero instead of being converted, so one unfilled
            // figure does not stop the computation.
            return v.isNull() || v.isEmpty() ? db::Currency{} : v.toCurrency();
        };
        lines.push_back({text("RevenueID"), text("Description"), text("ReportItem"), text("ReportOrder"), text("ItemID"),
                         text("LocationID"), money("Charges"), money("PHIC"), money("SeniorDiscount"), money("GSISDiscount")});
    }
    const DiscountComputation result = computeDiscount(code, rate, rates, perItem, site(), lines);
    DiscountRate = rate;
    m_rows = result.rows;
    TotalDiscount = result.totalDiscount;
    TotalCharges = result.totalCharges;
    TotalPHIC = result.totalPHIC;
    // Without lines there is no last revenue ID, so the member keeps its value.
    if (!lines.empty())
        LastRevenueID = result.lastRevenueID;
    showRows();
    txtCharges->setText(TotalCharges.grouped());
    txtPHIC->setText(TotalPHIC.grouped());
    txtDiscount->setText(TotalDiscount.grouped());
    txtProfDiscount->setText(TotalProfDiscount.grouped());
    // Set after the reads and the computation, so a statement that fails above does not open a
    // window without a computation for correction and saving.
    m_computed = true;
    cmdSaveDiscount->setEnabled(true);
    cmdPrintDiscount->setEnabled(true);
}

// Decides whether a grid cell may be edited and remembers it for applyCell. The row counts from 1,
// so grid row 3 is m_rows[2]; the bounds are tested before the row is read. A cell turned down
// sets m_editRow to 0, which makes applyCell refuse.
bool frmDiscountComputation::chooseCell(int row, int col)
{
    if (m_computed && row >= 1 && row <= int(m_rows.size()) && (col == dcPhic || col == dcDiscount)
        && isReportLine(m_rows[size_t(row - 1)])) {
        m_editRow = row;
        m_editCol = col;
        m_oldCell = m_rows[size_t(row - 1)][size_t(col)];
        return true;
    }
    m_editRow = 0;
    m_oldCell = QStringLiteral("0.00");
    return false;
}

// Tries the text on the remembered cell. The figures are adjusted in a copy and put back only on
// success, so a refusal leaves the total boxes alone. The grid is not redrawn here; the callers do
// that through showRows.
bool frmDiscountComputation::applyCell(const QString& text)
{
    if (m_editRow == 0)
        return false;
    DiscountBoxes b = boxes();
    const std::optional<DiscountRefusal> refused = correctDiscountCell(m_rows, m_editRow, m_editCol, m_oldCell, text, b);
    if (refused) {
        // A refusal may come without a message; the entry is then turned down silently.
        if (!refused->message.isEmpty())
            ui::msgBox(refused->message, ui::Critical, refused->title);
        return false;
    }
    setBoxes(b);
    return true;
}

// Moves the edit to the next line of the same column and returns its grid row, or 0 when there is
// none. With four lines, row 2 leads to 3 if that is a report line, and row 4 gives 0. In the 0
// case the remembered cell is cleared too.
int frmDiscountComputation::moveOn()
{
    const int row = m_editRow;
    if (row == 0 || !isReportLine(m_rows[size_t(row - 1)]) || row >= int(m_rows.size())) {
        chooseCell(0, 0);
        return 0;
    }
    return chooseCell(row + 1, m_editCol) ? row + 1 : 0;
}

// Runs the same steps as the grid's signals in one call: apply, redraw, move down. True means the
// text was accepted, even when no line follows.
bool frmDiscountComputation::enterCell(const QString& text)
{
    if (!applyCell(text))
        return false;
    showRows();
    const int next = moveOn();
    if (next > 0)
        grdSeniorDiscount->SetRow(next);
    return true;
}

// stepRate gives either a refusal or the new text. A refusal leaves both the rate box and the
// computed rows as they were.
void frmDiscountComputation::cmdRate_Up()
{
    const RateStep s = stepRate(txtRate->text(), 1);
    if (s.refusal) {
        ui::msgBox(s.refusal->message, ui::Critical, s.refusal->title);
        return;
    }
    txtRate->setText(s.text);
    RecomputeWithRate(discountNumber(s.text) / 100.0);
}

void frmDiscountComputation::cmdRate_Down()
{
    const RateStep s = stepRate(txtRate->text(), -1);
    if (s.refusal) {
        ui::msgBox(s.refusal->message, ui::Critical, s.refusal->title);
        return;
    }
    txtRate->setText(s.text);
    RecomputeWithRate(discountNumber(s.text) / 100.0);
}

// Applies a typed rate when the box is left. A read-only box lets the focus go at once, since its
// rate changes only through the arrows, which recompute themselves.
bool frmDiscountComputation::txtRate_Leave()
{
    if (txtRate->isReadOnly())
        return true;
    const double value = discountNumber(txtRate->text());
    // Zero keeps the focus in the box without a message; the values outside the range are
    // explained below.
    if (value == 0)
        return false;
    if (value < 0 || value > 100) {
        // Typed: the arrows' own bounds hold, so no line is discounted above its charges.
        ui::msgBox(value < 0 ? QStringLiteral("Discount rate cannot be lesser than Zero(0).")
                             : QStringLiteral("Discount rate cannot be greater than 100 Percent."),
                   ui::Critical, QStringLiteral("Message"));
        return false;
    }
    // Exactly 100 is still accepted and gives 1.0; a typed 12 gives 0.12.
    RecomputeWithRate(value / 100.0);
    return true;
}

// Takes the rate as a fraction and applies it to the rows already computed, without reading the
// database again. Before a computation only DiscountRate is kept; Compute later reads the rate box
// itself.
void frmDiscountComputation::RecomputeWithRate(double rate)
{
    DiscountRate = rate;
    if (!m_computed)
        return;
    DiscountBoxes b = boxes();
    recomputeWithRate(m_rows, rate, b);
    setBoxes(b);
    showRows();
}

// Clears the type, the figures and the remembered cell, but not m_rows, the grid or m_computed.
// Both callers therefore lay out the grid anew and close the computation themselves.
void frmDiscountComputation::ResetDiscountComputation()
{
    lblDiscount->setText(QStringLiteral("Total Computed Discount"));
    DiscountCode.clear();
    DiscountDescription.clear();
    txtTotalSenior->setText(QStringLiteral("0.00"));
    // Cleared together with the standing amount, since save sends the two as a pair and one
    // without the other would describe no record.
    m_savedRefNum.clear();
    for (QLineEdit* b : {txtCharges, txtPHIC, txtDiscount, txtProfDiscount})
        b->setText(QStringLiteral("0.00"));
    m_oldCell = QStringLiteral("0.00");
    m_editRow = 0;
    cmdReprintDiscount->setEnabled(false);
    chkSeniorCitizen->hide();
    txtSeniorCitizenID->clear();
    txtSeniorCitizenID->hide();
}

// Refreshes the discount box from the rows, so it shows what they add up to. The posting receives
// the rows and not this box.
void frmDiscountComputation::ComputeTotalDiscount()
{
    txtDiscount->setText(postedDiscount(m_rows).grouped());
}

void frmDiscountComputation::resetAfterSave()
{
    ui::setMousePointer(ui::Pointer::Default, this);
    cmbDiscount->setCurrentIndex(0);
    fmeRate->hide();
    cmbDiscount->setEnabled(true);
    SetUpDiscountGrid();
    ResetDiscountComputation();
    m_computed = false;
    cmdSaveDiscount->setEnabled(false);
    cmdPrintDiscount->setEnabled(false);
    // Taken after everything is cleared, so the posted discount no longer counts as unsaved work.
    m_loaded.take(*this);
}

// Posts the computed rows, tells the outcome, prints on request and clears the window. True means
// the posting ran without a database error, also when it posted nothing; false leaves the
// computation standing.
bool frmDiscountComputation::save(bool print)
{
    // Save is open only while a computation stands; one that no Compute prepared posts nothing.
    if (!m_computed)
        return false;
    // A discount typed in its cell counts when Save is pressed by its shortcut from the cell.
    if (!grdSeniorDiscount->CommitEntry())
        return false;
    ui::setMousePointer(ui::Pointer::Hourglass, this);
    // Comes after the open cell was committed, so a discount typed just before Save is in the
    // total.
    ComputeTotalDiscount();
    DiscountSaveInput in;
    in.idNum = IDNum;
    in.hospNum = HospNum;
    in.roomNo = RoomNo;
    in.account = Account;
    in.code = DiscountCode;
    in.user = ModVELK::CurrentUser->employeecode();
    in.perItem = chkPerItem->isChecked();
    // The standing discount goes along with its reference number, as LoadSavedDiscount found them,
    // so the posting knows what it replaces.
    in.savedRefNum = m_savedRefNum;
    in.savedAmount = ModAR::ToCurrency(txtTotalSenior->text());
    in.rows = m_rows;
    DiscountPosting::Result result;
    try {
        result = DiscountPosting::save(connection(), in);
    } catch (const db::Error& e) {
        // Returning before the reset keeps the rows and m_computed, so the clerk can save again
        // without computing anew.
        ui::setMousePointer(ui::Pointer::Default, this);
        app::reportDatabaseError(QStringLiteral("The discount could not be saved."), e, QStringLiteral("Error"), u"adjustments");
        return false;
    }
    ControlNum = result.controlNum;
    TotalDiscount = result.posted;
    const QString code = DiscountCode, description = DiscountDescription;
    if (!TotalDiscount.isZero()) {
        ui::msgBox(QStringLiteral("Discount Successfully Saved!"), ui::Information);
        if (print) {
            // Printing has its own catch because the discount is posted by now: a failing printout
            // is reported and the reset below still runs, so the same computation is not left open
            // for a second save.
            try {
                printForm(code, description);
            } catch (const db::Error& e) {
                app::reportDatabaseError(QStringLiteral("The discount could not be saved."), e, QStringLiteral("Error"), u"adjustments");
            }
        }
    } else
        ui::msgBox(QStringLiteral("No computed discount was saved."), ui::Critical, QStringLiteral("Information"));
    resetAfterSave();
    return true;
}

void frmDiscountComputation::cmdSaveDiscount_Click() { save(false); }

void frmDiscountComputation::cmdPrintDiscount_Click() { save(true); }

// The type is passed in because the callers take it from different places: save from the
// computation, Reprint from the list. The report receives its four parameters by position, so
// their order must match what the report expects.
void frmDiscountComputation::printForm(const QString& code, const QString& description)
{
    OpenMainReportDB(ModVELK::ReportFile(QStringLiteral("DiscountForm.rpt")), QStringLiteral("BILLING"),
                     {IDNum, code, ModVELK::CurrentUser->employeename(), description});
    ModVELK::ShowReport(false, QStringLiteral("Discount Form"), false, true);
}

void frmDiscountComputation::cmdReprintDiscount_Click()
{
    try {
        printForm(listCode(), listDescription());
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The discount could not be reprinted."), e, QStringLiteral("Error"), u"adjustments");
    }
}

void frmDiscountComputation::cmdCancelDiscount_Click()
{
    // Clicked, Cancel only clears the computation. Pressed by Escape or the close box it leaves
    // the window: a discount computed or corrected and not saved is not lost without a
    // question, asked before the reset so that No keeps it as it stands.
    const bool leaving = cancelling();
    if (leaving && !m_loaded.mayLeave(*this, windowTitle()))
        return;
    SetUpDiscountGrid();
    cmbDiscount->setCurrentIndex(0);
    cmbDiscount->setEnabled(true);
    // Cancel forgets the type and what stands of it: Compute waits for Go again.
    cmdCompute->setEnabled(false);
    fmeRate->hide();
    ResetDiscountComputation();
    m_computed = false;
    cmdSaveDiscount->setEnabled(false);
    cmdPrintDiscount->setEnabled(false);
    // The cleared window becomes the new starting state, so leaving it afterwards raises no
    // question about the discarded computation.
    m_loaded.take(*this);
    if (leaving)
        unload();
}

void frmDiscountComputation::OpenMainReportDB(const QString& strReportFileName, const QString& strDatabaseName,
                                              const QStringList& strParameters)
{
    std::vector<db::Value> values;
    // The order of the strings is kept, since the report takes its parameters by position.
    for (const QString& p : strParameters)
        values.emplace_back(p);
    // The qualifier is needed: the plain name would find this member, which takes a string list
    // and not the converted values.
    ModVELK::OpenMainReportDB(strReportFileName, strDatabaseName, values);
}

} // namespace adjustments
