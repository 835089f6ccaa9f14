/*
 * Moves one pharmacy or CSR slip to another company account. Reading a slip fills the read-only
 * boxes and records its reference in m_shownRef; leaving the reference box and pressing Save both
 * go through showTypedSlip, which reads again only when the typed reference differs from that one.
 * The new account is checked against the company search when its box is left. Save shows the slip,
 * asks for confirmation, runs the update, empties the boxes and takes a new snapshot, against
 * which Cancel judges whether anything typed would be lost.
 */
#include "adjustments/chargeslip_account.h"
#include "app/database_error.h"
#include "adjustments/corrections.h"
#include "app/modvelk.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/suite/billing.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_catalog.h"
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace adjustments {

namespace {

// CurrentUser is dereferenced without a check, so it must be set before anything here touches the
// database.
db::Connection& slipConnection() { return *ModVELK::CurrentUser->SQLCONNECTION(); }

// An index below 0 gives the box its plain name; 0 or more marks a member of a numbered set, such
// as the two txtAccount boxes, and goes through ui::controlName.
QLineEdit* slipBox(QWidget* parent, const QString& name, bool readOnly, int index = -1)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(index < 0 ? name : ui::controlName(name, index));
    b->setReadOnly(readOnly);
    return b;
}

// Enter in the reference box loads the slip; focusing it selects its text.
class SlipKeys : public QObject {
public:
    // The filter is a child of the box it watches, so Qt deletes it together with the box and the
    // caller need not keep the pointer.
    SlipKeys(frmUpdateStockcardAccountNum* f, QLineEdit* box) : QObject(box), m_form(f), m_box(box) { box->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter calls the load directly and not showTypedSlip, so it reads the slip again
                // even when the same reference is already shown.
                m_form->LoadChargeslipAccount();
                return true;
            }
        } else if (e->type() == QEvent::FocusIn) {
            // A mouse press places the cursor after the focus event and would undo a selection
            // made at once, so the selection waits for the next pass of the event loop. Passing
            // the box as context drops the call if the box is gone by then.
            QTimer::singleShot(0, m_box, [b = m_box] { b->selectAll(); });
        }
        return false;
    }

private:
    frmUpdateStockcardAccountNum* m_form;
    QLineEdit* m_box;
};

} // namespace

QString frmUpdateStockcardAccountNum::loadStatement(const QString& refNum)
{
    return QStringLiteral("Billing..VELK_Load_ChargeslipAccount ") + db::quoted(refNum);
}

QString frmUpdateStockcardAccountNum::updateStatement(const QString& refNum, const QString& account)
{
    // The procedure takes its arguments by position: the slip's reference first, then the new
    // account.
    return QStringLiteral("Billing..VELK_UpdateChargeslipAccount ") + db::quoted(refNum) + QStringLiteral(", ") + db::quoted(account);
}

frmUpdateStockcardAccountNum::frmUpdateStockcardAccountNum() : ui::Form(QStringLiteral("frmUpdateStockcardAccountNum"))
{
    setWindowTitle(QStringLiteral("Update Account Charged in Pharmacy/CSR"));
    setMinimumWidth(ui::twipsToPixels(7500));
    txtRefNum = slipBox(this, QStringLiteral("txtRefNum"), false);
    txtCurrentAccount = slipBox(this, QStringLiteral("txtCurrentAccount"), true);
    txtCurrentAccountName = slipBox(this, QStringLiteral("txtCurrentAccountName"), true);
    txtAccount[0] = slipBox(this, QStringLiteral("txtAccount"), false, 0);
    txtAccount[1] = slipBox(this, QStringLiteral("txtAccount"), true, 1);
    cmdBuild2 = new QPushButton(QStringLiteral("..."), this);
    cmdBuild2->setObjectName(ui::controlName(QStringLiteral("cmdBuild"), 2));
    cmdBuild2->setMaximumWidth(30);
    cmdOK = new QPushButton(QStringLiteral("&Save"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // In a dialog an auto-default button can answer Enter; turning this off keeps Enter in the
    // reference box for loading the slip.
    for (QPushButton* b : {cmdBuild2, cmdOK, cmdCancel})
        b->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Reference #: "), this), 0, 0);
    grid->addWidget(txtRefNum, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Account Name: "), this), 1, 0);
    grid->addWidget(txtCurrentAccount, 1, 1);
    grid->addWidget(txtCurrentAccountName, 1, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("New Acct. #"), this), 2, 0);
    grid->addWidget(txtAccount[0], 2, 1);
    grid->addWidget(cmdBuild2, 2, 2);
    grid->addWidget(txtAccount[1], 2, 3);
    grid->setColumnStretch(3, 1);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(cmdOK);
    bar->addWidget(cmdCancel);
    auto* page = new QVBoxLayout(this);
    page->addLayout(grid);
    page->addLayout(bar);
    setTabOrder(txtRefNum, txtAccount[0]);
    setTabOrder(txtAccount[0], cmdBuild2);
    setTabOrder(cmdBuild2, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    new SlipKeys(this, txtRefNum);
    new ui::LeaveCheck(txtRefNum, [this] { return showTypedSlip(); }, {cmdCancel});
    // This check answers true whatever the search finds: an unknown company empties the boxes and
    // does not hold the clerk there.
    new ui::LeaveCheck(txtAccount[0], [this] {
        txtAccount_Validate();
        return true;
    }, {cmdCancel});
    connect(cmdBuild2, &QPushButton::clicked, this, [this] { cmdBuild_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        // Escape and the close box press Cancel too: a typed new account is not lost without a
        // question.
        if (m_loaded.mayLeave(*this, windowTitle()))
            unload();
    });
}

// The starting point for Cancel's question: a window closed untouched still matches it.
void frmUpdateStockcardAccountNum::formLoad() { m_loaded.take(*this); }

bool frmUpdateStockcardAccountNum::LoadChargeslipAccount()
{
    const QString ref = txtRefNum->text().trimmed();
    db::Recordset rs = slipConnection().open(loadStatement(ref));
    // The typed reference stays in its box for correction. Because m_shownRef is emptied, asking
    // for the same reference again goes back to the server and is not taken as already shown.
    if (rs.eof()) {
        // The boxes never keep a slip that is no longer the one asked for.
        m_shownRef.clear();
        txtCurrentAccount->clear();
        txtCurrentAccountName->clear();
        ui::msgBox(QStringLiteral("Chargeslip doesn't exists."), ui::Information, QStringLiteral("MESSAGE"));
        txtRefNum->setFocus();
        return false;
    }
    // Kept in trimmed form because showTypedSlip compares it with trimmed text, and set only once
    // a row was found.
    m_shownRef = ref;
    txtCurrentAccount->setText(rs.field(QStringLiteral("AccountNum")).text());
    txtCurrentAccountName->setText(rs.field(QStringLiteral("AccountName")).text());
    return true;
}

bool frmUpdateStockcardAccountNum::showTypedSlip()
{
    const QString ref = txtRefNum->text().trimmed();
    // With "A100" shown, " A100 " needs no read while "A101" does. An empty box has nothing to
    // look up and also passes.
    if (ref.isEmpty() || ref == m_shownRef)
        return true;
    try {
        return LoadChargeslipAccount();
    } catch (const db::Error& e) {
        // A read that fails is reported here and answered with false, so Save stops just as it
        // does for an unknown slip.
        app::reportDatabaseError(QStringLiteral("The charge slip could not be read."), e, QStringLiteral("MESSAGE"), u"adjustments");
        return false;
    }
}

void frmUpdateStockcardAccountNum::ClearAll()
{
    for (QLineEdit* b : {txtRefNum, txtCurrentAccount, txtCurrentAccountName, txtAccount[0], txtAccount[1]})
        b->clear();
    // Without this, typing the reference just saved would count as already shown, and its account
    // boxes would stay empty.
    m_shownRef.clear();
}

void frmUpdateStockcardAccountNum::txtAccount_Validate()
{
    // Text that passes this test is left exactly as typed and is not searched.
    if (accountTakenAsTyped(txtAccount[0]->text()))
        return;
    suite::clsBillingSearch& search = ModVELK::Billing->clsSearch;
    if (search.SearchCompany(txtAccount[0]->text().trimmed())) {
        // The search leaves its result in the shared billing-search object, so code and name are
        // copied out right away. The code found replaces whatever was typed to find it.
        txtAccount[0]->setText(search.CompanyCode);
        txtAccount[1]->setText(search.CompanyName);
    } else {
        txtAccount[0]->clear();
        txtAccount[1]->clear();
    }
}

void frmUpdateStockcardAccountNum::cmdBuild_Click()
{
    // The focus goes to the code box first because focusNextChild steps on from the widget that
    // has it; the next one in the tab order is the browse button.
    txtAccount[0]->setFocus(Qt::OtherFocusReason);
    txtAccount_Validate();
    focusNextChild();
}

bool frmUpdateStockcardAccountNum::cmdOK_Click()
{
    // The clerk confirms the change of the slip the boxes show: a reference typed and not yet
    // shown is shown first, and one the server does not know goes no further.
    if (!showTypedSlip())
        return false;
    if (ui::msgBox(QStringLiteral("Are you sure you want to update Chargeslip Account?"), ui::YesNo) != ui::Answer::Yes)
        return false;
    try {
        // The reference is trimmed in the same way as for the load, so the update names the slip
        // that was shown. On an error the method returns before ClearAll, and the entries remain
        // for another try.
        slipConnection().execute(updateStatement(txtRefNum->text().trimmed(), txtAccount[0]->text().trimmed()));
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The account was not changed."), e, QStringLiteral("MESSAGE"), u"adjustments");
        return false;
    }
    ui::msgBox(QStringLiteral("Account has been successfully changed."), ui::Information, QStringLiteral("MESSAGE"));
    // The boxes are emptied before the snapshot is taken; in the other order the empty boxes would
    // differ from it and Cancel would ask about changes already saved.
    ClearAll();
    m_loaded.take(*this);
    return true;
}

// Constructed at program start, this ties the window's name to a factory that makes a new window
// on each call.
const ui::CatalogEntry frmUpdateStockcardAccountNumEntry(QStringLiteral("frmUpdateStockcardAccountNum"),
                                                         [] { return std::make_unique<frmUpdateStockcardAccountNum>(); });

} // namespace adjustments
