#include "ledger/loyalty_redeem.h"
#include "app/database_error.h"
#include "app/modar.h"
#include "app/modvelk.h"
#include "app/modvelk_routines.h"
#include "ledger/posting.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/window_catalog.h"
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ledger {

namespace loyalty {

QString pointsRefusal(db::Currency bill, db::Currency redeemable, db::Currency points)
{
    if (bill >= redeemable) {
        if (points > redeemable)
            return QStringLiteral("Points to apply must be less than or equal to the redeemable points.");
    } else if (points > bill) {
        return QStringLiteral("Points to apply must be less than or equal to the amount of charge slip.");
    }
    if (points > db::Currency::fromWhole(kMaxPoints))
        return QStringLiteral("Card holder can only redeem 50,000 points per transaction.");
    return {};
}

} // namespace loyalty

namespace {

QString shown(db::Currency c) { return ModVELK::FormatAmount(db::Value::fromScaledCurrency(c.tenThousandths()).text(), 2); }

} // namespace

frmLoyaltyCardRedeem::frmLoyaltyCardRedeem() : ui::Form(QStringLiteral("frmLoyaltyCardRedeem"))
{
    setWindowTitle(QStringLiteral("Loyalty Card"));
    auto box = [this](const char* name, bool readOnly) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QLatin1String(name));
        b->setReadOnly(readOnly);
        return b;
    };
    chkWithCard = new QCheckBox(QStringLiteral("With Loyalty Card"), this);
    chkWithCard->setObjectName(QStringLiteral("chkWithCard"));
    txtCardNo = box("txtCardNo", false);
    txtCardHolder = box("txtCardHolder", true);
    txtPoints = box("txtPoints", true);
    txtAmount = box("txtAmount", false);
    txtChargeSlip = box("txtChargeSlip", true);
    for (QLineEdit* b : {txtPoints, txtAmount, txtChargeSlip})
        b->setAlignment(Qt::AlignRight);
    cmdAccept = new QPushButton(QStringLiteral("&Accept"), this);
    cmdAccept->setObjectName(QStringLiteral("cmdAccept"));
    cmdReject = new QPushButton(QStringLiteral("&Reject"), this);
    cmdReject->setObjectName(QStringLiteral("cmdReject"));

    auto* grid = new QGridLayout;
    grid->addWidget(chkWithCard, 0, 1);
    const std::pair<const char*, QLineEdit*> rows[] = {{"Card No.:", txtCardNo},
                                                       {"Card Holder:", txtCardHolder},
                                                       {"Redeemable Points:", txtPoints},
                                                       {"Bill Amount:", txtChargeSlip},
                                                       {"Points to Apply:", txtAmount}};
    int r = 1;
    for (const auto& [label, b] : rows) {
        grid->addWidget(new QLabel(QLatin1String(label), this), r, 0);
        grid->addWidget(b, r++, 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAccept);
    buttons->addWidget(cmdReject);
    auto* page = new QVBoxLayout(this);
    page->addLayout(grid);
    page->addLayout(buttons);

    connect(chkWithCard, &QCheckBox::toggled, txtCardNo, &QWidget::setEnabled);
    txtCardNo->setEnabled(false);
    connect(cmdAccept, &QPushButton::clicked, this, [this] { cmdAccept_Click(); });
    connect(cmdReject, &QPushButton::clicked, this, [this] { cmdReject_Click(); });
    // Reject is the dialog's Cancel: Escape and the close box press it (its caption is none the
    // window would find by itself).
    setCancelButton(cmdReject);
    for (QWidget* w : {static_cast<QWidget*>(chkWithCard), static_cast<QWidget*>(txtCardNo),
                       static_cast<QWidget*>(txtAmount)})
        w->installEventFilter(this);
    new ui::LeaveCheck(txtCardNo, [this] { return LookUpDoctor(); });
    new ui::LeaveCheck(txtAmount, [this] { return txtAmount_Validate(); });
}

db::Currency frmLoyaltyCardRedeem::WholePoints(db::Currency amount)
{
    const QString text = ModVELK::FormatAmount(db::Value::fromScaledCurrency(amount.tenThousandths()).text(), 1);
    const QString whole = text.section(QLatin1Char('.'), 0, 0);
    return db::isNumeric(whole) ? db::Value(whole).toCurrency() : db::Currency{};
}

void frmLoyaltyCardRedeem::formLoad()
{
    Accepted = false;
    txtChargeSlip->setText(shown(ChargeSlip));
    txtAmount->setText(shown(Amount));
    txtCardNo->setText(CardNo);
    txtCardHolder->clear();
    txtPoints->clear();
    m_shownCard.clear();
    chkWithCard->setChecked(!CardNo.isEmpty());
    txtCardNo->setEnabled(chkWithCard->isChecked());
    if (LoyaltyCode == QLatin1String("DL"))
        setWindowTitle(QStringLiteral("Doctors' Loyalty Program"));
    m_loaded.take(*this);
}

bool frmLoyaltyCardRedeem::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    if (watched == txtAmount && event->type() == QEvent::FocusIn)
        txtAmount->selectAll();
    return ui::Form::eventFilter(watched, event);
}

db::Connection& frmLoyaltyCardRedeem::connection() const
{
    if (!ModVELK::CurrentUser || !ModVELK::CurrentUser->SQLCONNECTION())
        throw db::Error(QStringLiteral("There is no connection to the database."));
    return *ModVELK::CurrentUser->SQLCONNECTION();
}

bool frmLoyaltyCardRedeem::LookUpDoctor()
{
    const QString card = txtCardNo->text();
    if (card.isEmpty())
        return true;
    try {
        db::Connection& c = connection();
        const db::Recordset doctor =
            c.open(posting::doctorStatement(card), db::CursorType::Static, db::LockType::ReadOnly);
        m_shownCard.clear();
        if (doctor.eof()) {
            ui::msgBox(QStringLiteral("Card number '") + card + QStringLiteral("' is not found on file."), ui::Information);
            txtCardHolder->clear();
            return false;
        }
        auto field = [&](const char* name) {
            const db::Value v = doctor.field(QLatin1String(name));
            return v.isNull() ? QString() : v.text();
        };
        txtCardHolder->setText(field("LastName") + QStringLiteral(", ") + field("FirstName") + QLatin1Char(' ') +
                               field("MiddleName"));
        const db::Recordset points =
            c.open(posting::doctorPointsStatement(card), db::CursorType::Static, db::LockType::ReadOnly);
        const db::Value sum = points.eof() ? db::Value::null() : points.field(QStringLiteral("Points"));
        const db::Currency held = sum.isNull() || sum.isEmpty() ? db::Currency{} : sum.toCurrency();
        if (held.isZero()) {
            ui::msgBox(QStringLiteral("Card did not earned points yet."), ui::Exclamation);
            txtCardHolder->clear();
            return false;
        }
        // The redeemable points in whole points, halves away from zero.
        const std::int64_t redeemable = (held - UsedPoints).tenThousandths();
        txtPoints->setText(QString::number((redeemable + (redeemable < 0 ? -5000 : 5000)) / 10000));
        if (ModAR::ToCurrency(txtChargeSlip->text()) >= ModAR::ToCurrency(txtPoints->text()))
            txtAmount->setText(txtPoints->text());
        else
            txtAmount->setText(db::Value::fromScaledCurrency(WholePoints(ChargeSlip).tenThousandths()).text());
        m_shownCard = card;
        return true;
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The doctor could not be looked up."), e, QString(), u"ledger");
        return false;
    }
}

bool frmLoyaltyCardRedeem::txtAmount_Validate()
{
    const QString refusal = loyalty::pointsRefusal(ModAR::ToCurrency(txtChargeSlip->text()), ModAR::ToCurrency(txtPoints->text()),
                                                   ModAR::ToCurrency(txtAmount->text()));
    if (refusal.isEmpty())
        return true;
    ui::msgBox(refusal, ui::Exclamation);
    txtAmount->setFocus();
    return false;
}

void frmLoyaltyCardRedeem::cmdAccept_Click()
{
    if (!chkWithCard->isChecked()) {
        Accepted = false;
        CardNo.clear();
        Amount = {};
        unload();
        return;
    }
    if (txtCardNo->text().isEmpty()) {
        ui::msgBox(QStringLiteral("Please enter the card number."), ui::Exclamation);
        return;
    }
    // A card typed and not yet looked up (Accept pressed with the focus still in its box) is
    // looked up first: the points shown belong to another card, and its own proposal is shown
    // for the clerk to accept.
    if (txtCardNo->text() != m_shownCard) {
        if (LookUpDoctor())
            txtAmount->setFocus();
        return;
    }
    // A proposal the user never entered the box for is checked here too: every limit holds
    // whichever way the points got into the box.
    if (!txtAmount_Validate())
        return;
    Accepted = true;
    CardNo = txtCardNo->text();
    Amount = db::Value(ModVELK::ToDouble(txtAmount->text())).toCurrency();
    unload();
}

void frmLoyaltyCardRedeem::cmdReject_Click()
{
    if (!m_loaded.mayLeave(*this, windowTitle()))
        return;
    Accepted = false;
    Amount = {};
    unload();
}

} // namespace ledger

namespace {
const ui::CatalogEntry frmLoyaltyCardRedeemEntry(QStringLiteral("frmLoyaltyCardRedeem"),
                                                 [] { return std::make_unique<ledger::frmLoyaltyCardRedeem>(); });
}
