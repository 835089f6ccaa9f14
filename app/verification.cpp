/*
 * Checks a typed reference number against the database and shows the matching verification report.
 * OK and Enter both lead to cmdOK_Click, which asks DocumentLookUp whether the number exists,
 * loads the report chosen by ReportType and then opens the viewer. ReportType has to be set before
 * the first look-up. The window is not closed after a report, and entering the box again selects
 * the old number for overtyping.
 */
#include "app/verification.h"
#include "app/database_error.h"
#include "platform/ui/window_catalog.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/twips.h"
#include "platform/ui/workstation.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

frmVerification::frmVerification() : ui::Form(QStringLiteral("frmVerification"))
{
    setWindowTitle(QStringLiteral("Verification"));
    setMinimumWidth(ui::twipsToPixels(5000));

    lblRefNum = new QLabel(QStringLiteral("Reference #: "), this);
    lblRefNum->setObjectName(QStringLiteral("lblRefNum"));
    txtRefNum = new QLineEdit(this);
    txtRefNum->setObjectName(QStringLiteral("txtRefNum"));
    lblRefNum->setBuddy(txtRefNum);
    lblInstruction = new QLabel(QStringLiteral("Enter Reference Number  or <ESC>/Cancel to exit"), this);
    lblInstruction->setObjectName(QStringLiteral("lblInstruction"));
    // As plain text, "<ESC>" is shown as written and is not treated as a markup tag.
    lblInstruction->setTextFormat(Qt::PlainText);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* entry = new QHBoxLayout;
    entry->addWidget(lblRefNum);
    entry->addWidget(txtRefNum, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* page = new QVBoxLayout(this);
    page->addLayout(entry);
    page->addWidget(lblInstruction);
    page->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { unload(); });
    // Enter in the box looks the number up first; the key preview then moves on, unless the
    // look-up answered with a message (the focus stays in the box for a new number).
    connect(txtRefNum, &QLineEdit::returnPressed, this, [this] { cmdOK_Click(); });
    // Sends the box's events through eventFilter below, which needs them to notice the focus
    // arriving.
    txtRefNum->installEventFilter(this);

    new ui::KeyPreview(this, {.onlyTextBoxesAndButtons = true});
}

bool frmVerification::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the box selects its whole text, for typing the next number over it. Deferred:
    // a mouse click that brings the focus would otherwise place the cursor and undo it.
    if (watched == txtRefNum && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtRefNum, [box = txtRefNum] { box->selectAll(); });
    // The event is passed on, so the box still handles its focus in the usual way.
    return ui::Form::eventFilter(watched, event);
}

// One row from the procedure is enough for a yes; the row's contents are not read. The typed
// number goes through db::quoted, so a quote mark in it stays part of the text.
bool DocumentLookUp::exists(const QString& refNum)
{
    db::Recordset rs = m_connection.open(QStringLiteral("Billing..sp_VELK_SearchRefNum ") + db::quoted(refNum),
                                         db::CursorType::Dynamic, db::LockType::Optimistic);
    const bool found = !rs.eof();
    rs.close();
    return found;
}

void frmVerification::cmdOK_Click()
{
    // Qt does not support exceptions that leave a slot, so database errors and other standard
    // exceptions both end here as messages.
    try {
        const QString refNum = txtRefNum->text().trimmed();
        QString caption;
        {
            // The inner block ends the busy pointer before ShowReport opens the modal viewer,
            // where the user needs the normal one. The caption is declared outside because it is
            // used after the block.
            ui::BusyPointer busy;
            if (!DocumentLookUp(*ModVELK::CurrentUser->SQLCONNECTION()).exists(refNum)) {
                ui::msgBox(QStringLiteral("Document does not exist."), ui::Information, QStringLiteral("Notification"));
                txtRefNum->setFocus();
                return;
            }
            // Both reports take the same two values in this order: the reference number, then the
            // hospital's address.
            const std::vector<db::Value> values{db::Value(refNum), db::Value(ModVELK::HospitalInfo.Address1)};
            // Compared in upper case: "OR Verification" becomes "OR VERIFICATION" and selects
            // Verification.rpt.
            const QString type = ReportType.toUpper();
            if (type == QLatin1String("OR VERIFICATION")) {
                ModVELK::LoadReport(ModVELK::ReportFile(QStringLiteral("Verification.rpt")), values);
                caption = QStringLiteral("Charge Slip Verification");
            } else if (type == QLatin1String("ALLOCATION VERIFICATION")) {
                ModVELK::LoadReport(ModVELK::ReportFile(QStringLiteral("AllocationVerification.rpt")), values);
                caption = QStringLiteral("Payment Allocation Verification");
            }
        }
        // The caption doubles as the sign that a report was loaded; with any other ReportType it
        // stays empty and no viewer opens.
        if (!caption.isEmpty())
            ModVELK::ShowReport(false, caption, false, true);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The user could not be verified."), e, QStringLiteral("Error"), u"app");
    } catch (const std::exception& e) {
        ui::msgBox(QString::fromUtf8(e.what()), ui::Critical, QStringLiteral("Error"));
    }
}

namespace {
const ui::CatalogEntry frmVerificationEntry(QStringLiteral("frmVerification"), [] { return std::make_unique<frmVerification>(); });
} // namespace
