/*
 * Looks up a lump sum payment by its reference number to change its amount, and prints the list of
 * such payments by a chosen type and order. In the first window, leaving the number's box runs the
 * search, which fills both boxes and takes the snapshot that Cancel compares with; OK then sends
 * what the boxes hold. The second window turns its radio buttons into two letters for the report.
 * Both reach failures as db::Error, report them and stay open.
 */
#include "payments/lumpsum.h"
#include "app/database_error.h"
#include "app/modvelk.h"
#include "app/modvelk_routines.h"
#include "app/report_output.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/unsaved_entries.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace payments {

namespace {

// Fetched anew at each call and dereferenced at once, so CurrentUser and its connection must be
// set before the update window searches or saves.
db::Connection& lumpsumConnection() { return *ModVELK::CurrentUser->SQLCONNECTION(); }

// growBy is added to the label's own point size, so the titles keep their proportion to the
// default font.
QLabel* titleLabel(QWidget* parent, const QString& name, const QString& text, int growBy)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setPointSize(f.pointSize() + growBy);
    f.setBold(true);
    l->setFont(f);
    return l;
}

QPushButton* optionButton(QWidget* parent, const QString& caption, int index)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(ui::controlName(QStringLiteral("optOptions"), index));
    // In a Qt dialog, Enter in a text box can press an auto-default button; switching this off
    // keeps the two buttons out of that.
    b->setAutoDefault(false);
    return b;
}

} // namespace

QString LumpsumStatements::search(const QString& refNum)
{
    return QStringLiteral("Billing..sp_VELK_SearchlumpSum ") + db::quoted(refNum.trimmed());
}

// The number goes as it stands in the box, which after a successful search is the RefNum the
// server returned. The amount is passed as quoted text, not as a bare number.
QString LumpsumStatements::update(const QString& refNum, const QString& amountText)
{
    return QStringLiteral("Billing..sp_VELK_UpdateLumpsum ") + db::quoted(refNum) + QStringLiteral(",  ") +
           db::quoted(ModVELK::Str(amountText));
}

// Options 0, 1 and 2 give D, O and C. Everything else, such as 3 or -1, gives A, and the range
// test also keeps the index inside the table.
QString lumpsumReportType(int option)
{
    static const char* const kTypes[] = {"D", "O", "C"};
    return option >= 0 && option < 3 ? QString::fromLatin1(kTypes[option]) : QStringLiteral("A");
}

QString lumpsumReportOrder(bool ascending) { return ascending ? QStringLiteral("A") : QStringLiteral("D"); }

// ---- frmUpdateLumpsum -----------------------------------------------------------------------

frmUpdateLumpsum::frmUpdateLumpsum() : ui::Form(QStringLiteral("frmUpdateLumpsum"))
{
    setWindowTitle(QStringLiteral("Update Lumpsum Payment"));
    txtRefNum = new QLineEdit(this);
    txtRefNum->setObjectName(QStringLiteral("txtRefNum"));
    txtAmount = new QLineEdit(this);
    txtAmount->setObjectName(QStringLiteral("txtAmount"));
    txtAmount->setAlignment(Qt::AlignRight);
    optOptions[0] = optionButton(this, QStringLiteral("&OK"), 0);
    optOptions[1] = optionButton(this, QStringLiteral("&Cancel"), 1);

    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("OR #: "), this), 0, 0);
    boxes->addWidget(txtRefNum, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Current Amount: "), this), 1, 0);
    boxes->addWidget(txtAmount, 1, 1);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Enter Reference Number  or <ESC>/Cancel to exit"), this), 1);
    bar->addWidget(optOptions[0]);
    bar->addWidget(optOptions[1]);
    auto* page = new QVBoxLayout(this);
    page->addWidget(titleLabel(this, QStringLiteral("lblTitle"), QStringLiteral("Update Lumpsum Payment"), 6));
    page->addWidget(titleLabel(this, QStringLiteral("lblSTitle"), QStringLiteral("Update Lumpsum Payment"), 1));
    page->addLayout(boxes);
    page->addLayout(bar);

    // This check is what starts the search; txtRefNum_Validate is called from nowhere else here.
    new ui::LeaveCheck(txtRefNum, [this] { return txtRefNum_Validate(); }, {optOptions[1]});
    connect(optOptions[0], &QPushButton::clicked, this, [this] {
        // A failed save leaves the window open with its entries, so the clerk can correct them and
        // press OK again.
        if (Save())
            unload();
    });
    connect(optOptions[1], &QPushButton::clicked, this, [this] {
        // Escape and the close box press Cancel too: a typed amount is not lost without a question.
        if (!m_loaded.mayLeave(*this, windowTitle()))
            return;
        unload();
    });
    // Without this the form's eventFilter would not see the keys typed into the amount.
    txtAmount->installEventFilter(this);
    new ui::KeyPreview(this, {.onlyTextBoxesAndButtons = true});
}

bool frmUpdateLumpsum::eventFilter(QObject* watched, QEvent* event)
{
    // The amount takes digits and the point; control keys pass.
    if (watched == txtAmount && event->type() == QEvent::KeyPress) {
        // Keys without text, such as the arrows, and those giving a control character, such as
        // Backspace, get through. A printable character outside the list, such as a letter or a
        // comma, is swallowed by returning true.
        const QString t = static_cast<QKeyEvent*>(event)->text();
        if (!t.isEmpty() && t.at(0).isPrint() && !QStringLiteral("1234567890.").contains(t.at(0)))
            return true;
    }
    return ui::Form::eventFilter(watched, event);
}

// Returns false only when the search ran and found nothing. The message about it comes after the
// recordset is closed and the pointer is restored, so neither is held while the clerk reads it.
bool frmUpdateLumpsum::txtRefNum_Validate()
{
    ui::setMousePointer(ui::Pointer::Hourglass);
    try {
        db::Recordset rs = lumpsumConnection().open(LumpsumStatements::search(txtRefNum->text()));
        const bool found = !rs.eof();
        if (found) {
            txtRefNum->setText(rs[QStringLiteral("RefNum")].text());
            txtAmount->setText(rs[QStringLiteral("Amount")].toCurrency().plain());
            // Taken after both boxes are filled; taken earlier, the loaded values would themselves
            // count as changes and Cancel would ask about them.
            m_loaded.take(*this);
        }
        rs.close();
        ui::setMousePointer(ui::Pointer::Default);
        if (!found)
            ui::msgBox(QStringLiteral("Document doesn't exist!"), ui::Information, QStringLiteral("Notification"));
        return found;
    } catch (const db::Error& e) {
        ui::setMousePointer(ui::Pointer::Default);
        app::reportDatabaseError(QStringLiteral("The receipt could not be read."), e, QStringLiteral("Error"), u"payments");
        // A failed read does not show that the number is wrong, so it is not refused as an unknown
        // one is. The boxes and the snapshot usually stand as they were before the search.
        return true;
    }
}

// Sends the boxes as they stand and tells the OK button whether it may close the window. Success
// is announced only after execute() returned without throwing.
bool frmUpdateLumpsum::Save()
{
    ui::setMousePointer(ui::Pointer::Hourglass);
    try {
        lumpsumConnection().execute(LumpsumStatements::update(txtRefNum->text(), txtAmount->text()));
    } catch (const db::Error& e) {
        // The server refuses a receipt that does not exist: that is no success.
        ui::setMousePointer(ui::Pointer::Default);
        app::reportDatabaseError(QStringLiteral("The lump sum could not be saved."), e, QStringLiteral("Error"), u"payments");
        // Back to the number, since a receipt the server does not know is one cause of the
        // refusal.
        txtRefNum->setFocus();
        return false;
    }
    ui::setMousePointer(ui::Pointer::Default);
    ui::msgBox(QStringLiteral("Data successfully saved!"), ui::Information);
    return true;
}

// ---- frmListOfLumpsumPayments ---------------------------------------------------------------

frmListOfLumpsumPayments::frmListOfLumpsumPayments() : ui::Form(QStringLiteral("frmListOfLumpsumPayments"))
{
    setWindowTitle(QStringLiteral("List of Lumpsum Payments"));
    auto* frame = new QGroupBox(QStringLiteral("Report Options"), this);
    frame->setObjectName(QStringLiteral("fraOptions"));
    auto* options = new QVBoxLayout(frame);
    // The positions carry meaning: Print() passes the index to lumpsumReportType, so a caption
    // that moves here must move with its letter there.
    const char* const captions[] = {"With Balances / by Date", "With Balances / by OR #", "With Balances / by Company", "All by Date"};
    for (int i = 0; i < 4; ++i) {
        optOption[i] = new QRadioButton(QString::fromLatin1(captions[i]), frame);
        optOption[i]->setObjectName(ui::controlName(QStringLiteral("optOption"), i));
        options->addWidget(optOption[i]);
    }
    optOption[0]->setChecked(true);
    // Radio buttons exclude one another within the same parent. A frame of their own lets the
    // order be chosen without clearing the report type.
    auto* orderFrame = new QGroupBox(this);
    orderFrame->setObjectName(QStringLiteral("fraOrder"));
    auto* order = new QVBoxLayout(orderFrame);
    const char* const orders[] = {"Ascending", "Descending"};
    for (int i = 0; i < 2; ++i) {
        OptReportOrder[i] = new QRadioButton(QString::fromLatin1(orders[i]), orderFrame);
        OptReportOrder[i]->setObjectName(ui::controlName(QStringLiteral("OptReportOrder"), i));
        order->addWidget(OptReportOrder[i]);
    }
    // With one button preset in each group, there is a type and an order even if the clerk presses
    // OK at once.
    OptReportOrder[0]->setChecked(true);
    optOptions[0] = optionButton(this, QStringLiteral("&OK"), 0);
    optOptions[1] = optionButton(this, QStringLiteral("&Cancel"), 1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(frame, 2);
    middle->addWidget(orderFrame, 1);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Choose Report Type and Report Order   or <ESC>/Cancel to exit"), this), 1);
    bar->addWidget(optOptions[0]);
    bar->addWidget(optOptions[1]);
    auto* page = new QVBoxLayout(this);
    page->addWidget(titleLabel(this, QStringLiteral("lblTitle"), QStringLiteral("List of Lumpsum Payments"), 6));
    page->addWidget(titleLabel(this, QStringLiteral("lblSTitle"), QStringLiteral("List of Lumpsum Payments"), 1));
    page->addLayout(middle);
    page->addLayout(bar);

    connect(optOptions[0], &QPushButton::clicked, this, [this] { Print(); });
    connect(optOptions[1], &QPushButton::clicked, this, [this] { unload(); });
    new ui::KeyPreview(this, {.onlyTextBoxesAndButtons = true});
}

void frmListOfLumpsumPayments::Print()
{
    // Starts at the last option, "All by Date", which the loop does not test. With the third
    // button checked, option becomes 2 and the type "C"; with the fourth it stays 3 and the type
    // is "A".
    int option = 3;
    for (int i = 0; i < 3; ++i)
        if (optOption[i]->isChecked()) {
            option = i;
            break;
        }
    const QString type = lumpsumReportType(option);
    const QString order = lumpsumReportOrder(OptReportOrder[0]->isChecked());
    ui::setMousePointer(ui::Pointer::Hourglass);
    try {
        // Loaded while the window is still open: if this throws, the clerk keeps the choices and
        // can try again. The values are positional, in the order type, order, address.
        ModVELK::LoadReport(ModVELK::ReportFile(QStringLiteral("ListOfLumpsumPayments.rpt")),
                            {db::Value(type), db::Value(order), db::Value(ModVELK::HospitalInfo.Address1)});
    } catch (const db::Error& e) {
        ui::setMousePointer(ui::Pointer::Default);
        app::reportDatabaseError(QStringLiteral("The list could not be printed."), e, QStringLiteral("Error"), u"payments");
        return;
    }
    // Closed only once the report has loaded, and before it is shown. The calls after this use
    // none of the window's members, so they do not depend on the window still being there.
    unload();
    ui::setMousePointer(ui::Pointer::Default);
    ModVELK::ShowReport(false, QStringLiteral("List Of Lumpsum Payments"), false, true);
}

// Each entry ties a window's name to a function that builds it. The name repeats the one the
// constructor gives to ui::Form, so a renaming has to change both. No window is built until the
// function is called.
const ui::CatalogEntry frmUpdateLumpsumEntry(QStringLiteral("frmUpdateLumpsum"), [] { return std::make_unique<frmUpdateLumpsum>(); });
const ui::CatalogEntry frmListOfLumpsumPaymentsEntry(QStringLiteral("frmListOfLumpsumPayments"),
                                                     [] { return std::make_unique<frmListOfLumpsumPayments>(); });

} // namespace payments
