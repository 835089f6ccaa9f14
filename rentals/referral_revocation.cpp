/*
 * Revokes a posted referral-discount document by its number and holds the dialog that asks for it.
 * The dialog's OK confirms with the user, checks that the text is a number, and passes it to
 * revokeReferralDocument, whose result becomes a sentence on the status line. The revocation looks
 * at the header's status and changes header and details in one transaction. The dialog must get
 * its title before it is shown, because OK compares that title before doing anything.
 */
#include "rentals/referral_revocation.h"
#include "app/database_error.h"
#include "app/modvelk.h"
#include "platform/db/connection.h"
#include "platform/db/quote.h"
#include "platform/db/transaction.h"
#include "platform/db/value.h"
#include "platform/suite/current_user.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rentals {

namespace {

// Pairs the form's name with a function that builds it; no form is constructed until that function
// is called.
const ui::CatalogEntry frmReportDocNumRevokeEntry(QStringLiteral("frmReportDocNumRevoke"),
                                                  [] { return std::make_unique<frmReportDocNumRevoke>(); });

} // namespace

QString referralRevokeHeader(const QString& number)
{
    // The header row is kept with status 'C', so a later attempt on the same number can be told
    // from a number that never existed.
    return QStringLiteral("UPDATE Billing..TbDoctorsReferralHeader SET Status = 'C'  where DocNum = '") + db::escape(number)
        + QStringLiteral("'");
}

QString referralRevokeDetails(const QString& number)
{
    // The detail rows are removed outright, unlike the header, so setting the status back would
    // not restore them.
    return QStringLiteral("DELETE from Billing..TbDoctorsReferral where DocNum = '") + db::escape(number) + QStringLiteral("'");
}

ReferralRevocation revokeReferralDocument(db::Connection& connection, const QString& number)
{
    // The status check and both changes share the transaction, and each return below leaves
    // through it.
    return db::inTransaction(connection, [&] {
        db::Recordset header = connection.open(
            QStringLiteral("Select Status From Billing..TbDoctorsReferralHeader Where DocNum = ") + db::quoted(number));
        if (header.eof())
            return ReferralRevocation::NotFound;
        // Trimming lets a padded "P " pass. Whatever else the status holds, an empty one included,
        // is answered as revoked before and changes nothing.
        if (header.field(QStringLiteral("Status")).text().trimmed() != QLatin1String("P"))
            return ReferralRevocation::RevokedBefore;
        // Should the delete after this fail, the exception leaves the transaction and the 'C' is
        // undone with it.
        connection.execute(referralRevokeHeader(number));
        connection.execute(referralRevokeDetails(number));
        return ReferralRevocation::Revoked;
    });
}

frmReportDocNumRevoke::frmReportDocNumRevoke() : ui::Form(QStringLiteral("frmReportDocNumRevoke"))
{
    setWindowTitle(QString());
    auto* banner = new ui::TitleBanner(QString(), this);
    // The banner draws its heading with two labels, a title and its shadow; both are kept because
    // setReportType must give them the same text.
    Label2[0] = banner->title();
    Label2[1] = banner->shadow();
    Label2[0]->setObjectName(ui::controlName(QStringLiteral("Label2"), 0));
    Label2[1]->setObjectName(ui::controlName(QStringLiteral("Label2"), 1));

    frmDocNum = new QGroupBox(QStringLiteral("Document Number Entry"), this);
    frmDocNum->setObjectName(QStringLiteral("frmDocNum"));
    auto* entry = new QVBoxLayout(frmDocNum);
    auto* row = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Document Number:"), frmDocNum);
    caption->setObjectName(QStringLiteral("lblDocNum"));
    txtDocNum = new QLineEdit(frmDocNum);
    txtDocNum->setObjectName(QStringLiteral("txtDocNum"));
    caption->setBuddy(txtDocNum);
    row->addWidget(caption);
    row->addWidget(txtDocNum);
    lblStatus = new QLabel(frmDocNum);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setStyleSheet(QStringLiteral("QLabel { color: blue; font-weight: bold; }"));
    // Hidden until showStatus first has something to say.
    lblStatus->setVisible(false);
    entry->addLayout(row);
    entry->addWidget(lblStatus);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    setCancelButton(cmdCancel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* page = new QVBoxLayout(this);
    page->addWidget(banner);
    page->addWidget(frmDocNum);
    page->addLayout(buttons);
    // The dialog keeps to the size its layout asks for: it grows when the status line appears,
    // shrinks when it hides, and cannot be resized by hand.
    page->setSizeConstraint(QLayout::SetFixedSize);

    // While typing, the status line only tells a text that is no number.
    connect(txtDocNum, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (db::isNumeric(text))
            lblStatus->setVisible(false);
        else
            showStatus(QStringLiteral("Invalid Character!"));
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmReportDocNumRevoke::setReportType(const QString& title)
{
    load();
    // Kept as well as shown, since cmdOK_Click decides by it whether to act.
    m_reportType = title;
    Label2[0]->setText(title);
    Label2[1]->setText(title);
}

void frmReportDocNumRevoke::showStatus(const QString& text)
{
    lblStatus->setText(text);
    lblStatus->setVisible(true);
}

void frmReportDocNumRevoke::cmdOK_Click()
{
    // Under another title OK does nothing and says nothing. The comparison ignores case, so
    // "Revoke Doctor Num" also passes, but an extra space does not.
    if (m_reportType.toUpper() != QLatin1String("REVOKE DOCTOR NUM"))
        return;
    ui::BusyPointer busy(this);
    // Read once, so the question, the number check, the statements and the answer all use the same
    // text.
    const QString number = txtDocNum->text();
    if (ui::msgBox(QStringLiteral("Do you really want to revoke Document Number:") + number, ui::YesNo | ui::Information)
        != ui::Answer::Yes)
        return;
    // A text that is no number never reaches the database.
    if (!db::isNumeric(number)) {
        // Text such as "12a" ends here, after the question was answered with Yes; the dialog stays
        // open for a correction.
        showStatus(QStringLiteral("Unable to Process Character!"));
        return;
    }
    try {
        // All three results are told on the status line, and the dialog stays open for another
        // number. An exception goes to the error report instead and leaves the status line as it
        // was.
        switch (revokeReferralDocument(*ModVELK::CurrentUser->SQLCONNECTION(), number)) {
        case ReferralRevocation::Revoked:
            showStatus(QStringLiteral("Document Number: ") + number + QStringLiteral(" Revoked."));
            break;
        case ReferralRevocation::NotFound:
            showStatus(QStringLiteral("Document Number: ") + number + QStringLiteral(" was not found."));
            break;
        case ReferralRevocation::RevokedBefore:
            showStatus(QStringLiteral("Document Number: ") + number + QStringLiteral(" was revoked before."));
            break;
        }
    } catch (const std::exception& e) {
        app::reportDatabaseError(QStringLiteral("The document could not be revoked."), e, QString(), u"rentals");
    }
}

void frmReportDocNumRevoke::cmdCancel_Click() { unload(); }

void openReferralRevocation()
{
    // The heading is set before showModal because the modal call does not return until the dialog
    // is done, and OK would ignore clicks without it.
    auto& f = ui::form<frmReportDocNumRevoke>();
    f.setReportType(QStringLiteral("REVOKE DOCTOR NUM"));
    f.showModal();
}

} // namespace rentals
