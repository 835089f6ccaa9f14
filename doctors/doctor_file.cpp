/*
 * Lists the doctors, shows the current one's record, clinic schedule and rental terms, and adds or
 * edits them. One table of boxes drives both the layout and the filling from the record, and code
 * reaches the boxes by object name. The list's current row picks the doctor, whose code is then
 * used to fetch the record. The mode label is shared state: it tells the save whether to add or
 * edit, and an enabled Save button marks open work. Saves gather the boxes into one entry; a
 * record save then reloads the list and finds the doctor again by code.
 */
#include "doctors/doctor_file.h"
#include "app/commands.h"
#include "app/database_error.h"
#include "app/modar.h"
#include "app/modcompany.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "controls/amount_box.h"
#include "doctors/doctor_save.h"
#include "doctors/vendor.h"
#include "patients/patient_list.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/suite/current_user.h"
#include "platform/ui/unsaved_entries.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/key_filter.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/window_catalog.h"
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

Q_LOGGING_CATEGORY(lcDoctorFile, "talmeron.doctors")

const ui::CatalogEntry doctorFileEntry(QStringLiteral("frmDoctorBF"), [] { return std::make_unique<frmDoctorBF>(); });

// Looked up at each call rather than kept, so a statement runs on the connection the current user
// has at that moment. A current user with a connection must exist before the first query, since
// both pointers are dereferenced here.
db::Connection& doctorFileConnection() { return *ModVELK::CurrentUser->SQLCONNECTION(); }

const QString kDoctorFileTitle = QStringLiteral("Notification");

// A letter beyond A to Z (ñ, é, Ñ): the office's key routines pass it as typed.
bool accentedLetter(int key) { return key > 127 && QChar(key).isLetter(); }

// The name boxes' keys: upper case as the routine of every entry box gives it, and the accented
// letters too, so that the box shows what the save stores (É, Ñ) rather than é, ñ.
int doctorFileKey(int key)
{
    // An ñ (241) comes back from this routine as typed, counts as an accented letter on the next
    // line and leaves as Ñ (209). Control keys such as Backspace (8) are not above 127, so the
    // next line returns them as this routine gave them.
    key = ModAR::UpperCaseKey(key);
    return accentedLetter(key) ? QChar(key).toUpper().unicode() : key;
}
// Ten characters in the shape of MM/dd/yyyy with blanks for the digits. A new window, a cleared
// record and a null birthday all show this same text, so code that reads the box has to take it as
// no birthday.
const QString kEmptyBirthday = QStringLiteral("  /  /    ");

// How a record column shows in its box: as stored, trimmed and upper-cased, or as a number
// (a null reads 0).
enum class Shown { Text, Upper, Trimmed, Number };

// One row makes one line edit in the constructor and, where a column is named, one assignment in
// ShowDoctorRecord. A box added here is therefore laid out and filled without further code, but it
// still has to be added to entry() to be passed to a save, and to ClearDoctorFields or
// cmdAdd_Click to start empty for a new doctor.
struct DoctorBox {
    const char* name;
    // -1 for a box without a number; otherwise the number becomes part of the object name, as
    // boxName joins it.
    int index;
    const char* caption; // nullptr: a box beside the one before (a look-up's description)
    const char* column;  // nullptr: not read from the record
    Shown shown;
    // 0 the record, 1 the schedule, 2 the rental terms. The constructor also uses it as the index
    // of its layouts, parents and row counters.
    int tab;
};
// The order is the layout. A captioned row takes the next place on its tab, and a row without a
// caption goes beside the captioned row before it, so a description must stay directly after its
// code. On the record's tab the first two groups take nine captioned rows each, so a row inserted
// early pushes later ones into the next group. Schedule box 0 is Sunday, read from schedday7,
// while boxes 1 to 6 are Monday to Saturday, read from schedday1 to schedday6.
const DoctorBox kDoctorBoxes[] = {
    {"txtDoctorID", -1, "Code", "DoctorID", Shown::Text, 0},
    {"txtCommonCode", -1, "Common Code", "commoncode", Shown::Upper, 0},
    {"txtLastName", -1, "Last Name", "LastName", Shown::Upper, 0},
    {"txtFirstName", -1, "First Name", "FirstName", Shown::Upper, 0},
    {"txtMiddleName", -1, "M.", "MiddleName", Shown::Upper, 0},
    {"txtAddress", -1, "Address", "doctoraddress", Shown::Upper, 0},
    {"txtPMCC", -1, "            PMCC", "PMCC", Shown::Upper, 0},
    {"txtSpCode", 0, "Specilization 1", "SpecializationID", Shown::Text, 0},
    {"txtspecialization", 0, nullptr, "Specialization", Shown::Text, 0},
    {"txtSpCode", 1, "Specilization 2", "SpecializationID2", Shown::Text, 0},
    {"txtspecialization", 1, nullptr, "Specialization2", Shown::Text, 0},
    {"txtSpCode1", 2, "Specilization 3", "SpecializationID3", Shown::Text, 0},
    {"txtspecialization", 2, nullptr, "Specialization3", Shown::Text, 0},
    {"txtCategoryID", -1, "Category", "CategoryID", Shown::Text, 0},
    {"txtCategory", -1, nullptr, "Category", Shown::Text, 0},
    {"txtTitle", -1, "Title", "Title", Shown::Upper, 0},
    {"txtVendorID", -1, "Vendor Code  ", nullptr, Shown::Text, 0},
    {"txtVendor", -1, nullptr, nullptr, Shown::Text, 0},
    {"txtTelephone", -1, "Telephone", "TelNo", Shown::Upper, 0},
    {"txtLicense", -1, "License", "License", Shown::Upper, 0},
    {"txtTaxNum", -1, "Tax Number", "TaxNumber", Shown::Upper, 0},
    {"txtBankAccount", -1, "Bank Account #", "BankAccount", Shown::Trimmed, 0},
    {"txtDocClinic", -1, "Clinic", "DrClinic", Shown::Text, 0},
    {"txtCardCode", -1, "Card Code", "CardCode", Shown::Upper, 0},
    {"txtDoctorInfo", -1, "Doctor Info", "DoctorInfo", Shown::Upper, 0},
    {"txtDoctorsInfo", -1, "Doctors Clinic Info", "ClinicInfo", Shown::Text, 0},
    {"txtBday", -1, "Birthday", nullptr, Shown::Text, 0},
    {"txtEmailAdd", -1, "Email Address", "EmailAdd", Shown::Text, 0},
    {"txtPhilHealth", -1, "PhilHealth #", "PhilHealthNum", Shown::Text, 0},
    {"txtPMA", -1, "   PMA #", "PMANum", Shown::Text, 0},
    {"txtTin", -1, " TIN", "TinNum", Shown::Text, 0},
    {"txtCPNum", -1, "Mobile #", "CellNum", Shown::Text, 0},
    {"txtWithTax", -1, "With Holding Tax (%)", "WithholdingTax", Shown::Number, 0},
    {"txtSchedule", 1, "Monday", "schedday1", Shown::Text, 1},
    {"txtSchedule", 2, "Tuesday", "schedday2", Shown::Text, 1},
    {"txtSchedule", 3, "Wednesday", "schedday3", Shown::Text, 1},
    {"txtSchedule", 4, "Thursday", "schedday4", Shown::Text, 1},
    {"txtSchedule", 5, "Friday", "schedday5", Shown::Text, 1},
    {"txtSchedule", 6, "Saturday", "schedday6", Shown::Text, 1},
    {"txtSchedule", 0, "Sunday", "schedday7", Shown::Text, 1},
    {"txtCode", -1, "Code", "DoctorID", Shown::Text, 2},
    {"txtName", -1, "Doctor's Name", nullptr, Shown::Text, 2},
    {"txtRoomID", -1, "Room #", "RoomId", Shown::Text, 2},
    {"txtGrossRental", -1, "Gross Rental", "GrossRental", Shown::Number, 2},
    {"txtLightBill", -1, "Light Bill", "LightBill", Shown::Number, 2},
    {"txtTelBill", -1, "Telephone Bill", "TelBill", Shown::Number, 2},
    {"txtWaterBill", -1, "Water Bill", "WaterBill", Shown::Number, 2},
    {"txtCable", -1, "Cable", "Cable", Shown::Number, 2},
    {"txtTaxPercent", -1, "Withholding Tax %", "RentalWTax", Shown::Number, 2},
    {"txtRate", -1, "Electric Rate", "ElectricRate", Shown::Number, 2},
    {"txtRentalVat", -1, "VAT %", "RentalVAT", Shown::Number, 2},
};

// The boxes that the rental tab's Edit switches on and its Save and Cancel switch off again. The
// tab's code and name are left out because the constructor makes them read-only.
const char* const kRentalBoxes[] = {"txtGrossRental", "txtLightBill", "txtTelBill", "txtWaterBill", "txtCable",
                                    "txtRoomID",      "txtTaxPercent", "txtRentalVat", "txtRate"};

// Where Enter or Down (next) and Up (previous) take the focus from a record box, in the order a
// clerk types a new doctor in; the clinic goes on to the sex option chosen.
struct FieldMove {
    const char* box;
    const char* next;     // nullptr: the sex option
    const char* previous;
};
// The names are complete object names with the number included, such as txtSpCode_0, because they
// are compared with the name of the box that got the key and looked up as they stand. The doctor's
// code has no row of its own: eventFilter sends Enter and Down there to txtDoctorID_Check.
const FieldMove kFieldMoves[] = {
    {"txtCommonCode", "txtLastName", "txtDoctorID"}, {"txtLastName", "txtFirstName", "txtCommonCode"},
    {"txtFirstName", "txtMiddleName", "txtLastName"},
    {"txtMiddleName", "txtAddress", "txtFirstName"},  {"txtAddress", "txtPMCC", "txtMiddleName"},
    {"txtPMCC", "txtSpCode_0", "txtAddress"},         {"txtTitle", "txtVendorID", "txtCategoryID"},
    {"txtTelephone", "txtLicense", "txtVendorID"},    {"txtLicense", "txtTaxNum", "txtTelephone"},
    {"txtTaxNum", "txtBankAccount", "txtLicense"},    {"txtBankAccount", "txtDocClinic", "txtTaxNum"},
    {"txtDocClinic", nullptr, "txtBankAccount"},
};

// Enter in a code box runs the look-up of the button beside it.
const std::pair<const char*, const char*> kEnterLookUps[] = {
    {"txtSpCode_0", "cmdHelp_0"}, {"txtSpCode_1", "cmdHelp_1"}, {"txtSpCode1_2", "cmdHelp1_2"},
    {"txtCategoryID", "cmdCat"},  {"txtVendorID", "cmdVend"},
};

// Boxes whose typing is upper-cased with the apostrophe turned into a back-quote, and boxes that
// select their whole text on getting the focus.
const char* const kUpperCaseBoxes[] = {"txtDoctorID", "txtCommonCode", "txtLastName", "txtFirstName", "txtMiddleName",
                                       "txtAddress",  "txtLicense",    "txtTaxNum",   "txtTitle"};
const char* const kSelectingBoxes[] = {"txtAddress", "txtBankAccount", "txtDocClinic", "txtFirstName", "txtLastName",
                                       "txtMiddleName", "txtLicense", "txtTaxNum", "txtTelephone", "txtVendorID"};

// A tab page the user never sees: it asks for no room of its own, so the tabs are as large as
// the rental terms need.
class UnshownPageArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override { return QSize(0, 0); }
};

// A negative index gives the bare name, and any other index is joined to it with an underscore:
// txtSpCode with 1 becomes txtSpCode_1, and txtBday with -1 stays txtBday.
QString boxName(const char* name, int index)
{
    return index < 0 ? QLatin1String(name) : QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}

QString shownText(const db::Value& v, Shown shown)
{
    switch (shown) {
    case Shown::Number: {
        if (v.isNull())
            return QStringLiteral("0");
        // Currency and double values go through doctorNumber, and if that gives no result the
        // stored text is shown instead. A value of another type is shown as its text stands.
        if (v.type() == db::VarType::Currency || v.type() == db::VarType::Double)
            return doctors::doctorNumber(v.text()).value_or(v.text());
        return v.text();
    }
    case Shown::Upper: return ModCompany::CleanUpper(v.isNull() ? QString() : v.text());
    case Shown::Trimmed: return (v.isNull() ? QString() : v.text()).trimmed();
    case Shown::Text: break;
    }
    return v.isNull() ? QString() : v.text();
}

} // namespace

// Builds the window in an order the later steps depend on: the boxes come first, because the
// look-up buttons ask the layout where their box ended up and the event filters at the end fetch
// boxes by name. No doctor is read here; formLoad sets the starting state of the buttons and tabs,
// and Activate fills the list.
frmDoctorBF::frmDoctorBF() : ui::Form(QStringLiteral("frmDoctorBF"))
{
    setWindowTitle(QStringLiteral("  Doctor Build File"));
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    lblSearch = new QLabel(QStringLiteral("&Search"), this);
    lblSearch->setBuddy(txtSearch);
    lblRecordNum = new QLabel(this);
    lblRecordNum->setObjectName(QStringLiteral("lblRecordNum"));
    lblMode = new QLabel(QStringLiteral("( VIEW )"), this);
    lblMode->setObjectName(QStringLiteral("lblMode"));
    auto* top = new QHBoxLayout;
    top->addWidget(lblSearch);
    top->addWidget(txtSearch, 1);
    top->addWidget(new QLabel(QStringLiteral("Record No."), this));
    top->addWidget(lblRecordNum);
    top->addWidget(lblMode);

    Grid1 = new QTableWidget(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->verticalHeader()->setVisible(false);
    // A few doctors at least, even while a doctor being typed takes the record's whole height
    // (the list takes the rest of the window, about ten doctors while browsing on a laptop).
    Grid1->setMinimumHeight(100);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    QWidget* pages[3] = {new QWidget, new QWidget, new QWidget};
    // The record's and the schedule's tabs are switched off and never shown: they scroll rather
    // than make the tabs, and so the window, taller than the rental tab needs.
    auto scrolling = [](QWidget* page, QWidget* content) {
        auto* area = new UnshownPageArea(page);
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidget(content);
        auto* l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(area);
        return area;
    };
    frameDoctor = new QGroupBox(QStringLiteral("Doctor Information"));
    frameDoctor->setObjectName(QStringLiteral("frameDoctor"));
    m_recordAreas[0] = scrolling(pages[0], frameDoctor);
    auto* schedulePage = new QWidget;
    m_recordAreas[1] = scrolling(pages[1], schedulePage);
    // The first two layouts are installed on their widgets at once. The third has no parent until
    // rentalPage takes it with addLayout further down, while its boxes already have the rental
    // page as their parent.
    QGridLayout* grids[3] = {new QGridLayout(frameDoctor), new QGridLayout(schedulePage), new QGridLayout};
    int rows[3] = {0, 0, 0}, cols[3] = {0, 0, 0};
    QWidget* parents[3] = {frameDoctor, schedulePage, pages[2]};
    int rentalBoxes = 0;
    for (const DoctorBox& b : kDoctorBoxes) {
        auto* edit = new QLineEdit(parents[b.tab]);
        edit->setObjectName(boxName(b.name, b.index));
        m_boxes[edit->objectName()] = edit;
        QGridLayout* g = grids[b.tab];
        if (b.caption) {
            // Three groups of boxes on the record's tab (caption, box, look-up button,
            // description); the rental terms in two columns under the code and name; one column
            // of days.
            int row = rows[b.tab], col = cols[b.tab], span = 1;
            // The tenth captioned box, the third specialization, finds nine rows used and starts
            // again at row 0 in columns 4 to 7. The nineteenth, the card code, moves on to columns
            // 8 to 11. From then on cols[0] is 8 and the condition fails, so the third group runs
            // on to ten rows, with the withholding tax last.
            if (b.tab == 0 && rows[0] >= 9 && cols[0] < 8) {
                rows[0] = row = 0;
                cols[0] = col = cols[0] + 4;
            } else if (b.tab == 2) {
                // Boxes 0 and 1 are the code and the name, each on a row of its own and three
                // columns wide. The rest go in pairs: box 2, the room, is at row 2 column 0, box 3
                // at row 2 column 2 and box 4 at row 3 column 0. The step of two columns leaves
                // one for the caption.
                const int n = rentalBoxes++;
                row = n < 2 ? n : 2 + (n - 2) / 2;
                col = n < 2 ? 0 : ((n - 2) % 2) * 2;
                span = n < 2 ? 3 : 1;
            }
            auto* label = new QLabel(QLatin1String(b.caption), parents[b.tab]);
            label->setBuddy(edit);
            g->addWidget(label, row, col);
            g->addWidget(edit, row, col + 1, 1, span);
            // Rental rows are worked out from the box count above, so the counter matters for the
            // other two tabs alone.
            if (b.tab != 2)
                ++rows[b.tab];
        } else {
            // The captioned row before this one has already moved the counter on, hence the minus
            // one. Within a group, column 0 holds the caption and 1 the box, 2 is left free for
            // the look-up button, and 3 takes this description.
            g->addWidget(edit, rows[b.tab] - 1, cols[b.tab] + 3);
        }
        // The record's tab scrolls rather than squeeze a name out of its box.
        if (b.tab == 0)
            edit->setMinimumWidth(b.caption ? 110 : 160);
    }
    for (const char* name : {"txtWithTax", "txtTaxPercent", "txtRentalVat"})
        controls::installRateBox(box(name));
    // The rentals charge these as they stand, so they keep to centavos.
    for (const char* name : {"txtGrossRental", "txtLightBill", "txtTelBill", "txtWaterBill", "txtCable", "txtRate"})
        controls::installAmountBox(box(name));
    box("txtBday")->setText(kEmptyBirthday);
    box("txtCode")->setReadOnly(true);
    box("txtName")->setReadOnly(true);
    // The name has to match in full or be followed by an underscore. That takes in
    // txtspecialization_0 to txtspecialization_2, but leaves txtCategoryID and txtVendorID open
    // for typing, which a plain prefix test would have made read-only.
    for (const char* name : {"txtspecialization", "txtCategory", "txtVendor"})
        for (auto& [n, e] : m_boxes)
            if (n == QLatin1String(name) || n.startsWith(QLatin1String(name) + QLatin1Char('_')))
                e->setReadOnly(true);
    // What the look-ups fill in is read, never typed: Tab passes it by.
    for (auto& [n, e] : m_boxes)
        if (e->isReadOnly())
            e->setFocusPolicy(Qt::ClickFocus);

    // The look-up buttons beside the specialization and category codes.
    auto helpButton = [&](const QString& name, QLineEdit* beside) {
        auto* b = new QPushButton(QStringLiteral("..."), frameDoctor);
        b->setObjectName(name);
        b->setMaximumWidth(28);
        int r, c, rs, cs;
        // The box's own place in the layout tells where the button goes: the next column, kept
        // free between the code and its description. The box passed in must therefore already be
        // in the layout of the record's tab.
        grids[0]->getItemPosition(grids[0]->indexOf(beside), &r, &c, &rs, &cs);
        grids[0]->addWidget(b, r, c + 1);
        // Tab goes from the code to its look-up, then on to the next box.
        QWidget::setTabOrder(beside, b);
        return b;
    };
    auto* cmdHelp0 = helpButton(QStringLiteral("cmdHelp_0"), box("txtSpCode", 0));
    auto* cmdHelp1 = helpButton(QStringLiteral("cmdHelp_1"), box("txtSpCode", 1));
    auto* cmdHelp2 = helpButton(QStringLiteral("cmdHelp1_2"), box("txtSpCode1", 2));
    auto* cmdCat = helpButton(QStringLiteral("cmdCat"), box("txtCategoryID"));
    auto* cmdVend = helpButton(QStringLiteral("cmdVend"), box("txtVendorID"));

    auto* gender = new QGroupBox(QStringLiteral("Gender"), frameDoctor);
    auto* genderRow = new QHBoxLayout(gender);
    optMale = new QRadioButton(QStringLiteral("Male"), gender);
    optMale->setObjectName(QStringLiteral("optMale"));
    optFemale = new QRadioButton(QStringLiteral("Female"), gender);
    optFemale->setObjectName(QStringLiteral("optFemale"));
    genderRow->addWidget(optMale);
    genderRow->addWidget(optFemale);
    auto* status = new QGroupBox(QStringLiteral("Status"), frameDoctor);
    chkStatus = new QCheckBox(QStringLiteral("Active"), status);
    chkStatus->setObjectName(QStringLiteral("chkStatus"));
    (new QHBoxLayout(status))->addWidget(chkStatus);
    // Under the three columns of boxes (the third one runs to a tenth row).
    grids[0]->addWidget(gender, 10, 0, 1, 2);
    grids[0]->addWidget(status, 10, 4, 1, 2);
    auto* signature = new QGroupBox(QStringLiteral("Doctor's Signature"), frameDoctor);
    auto* signatureRow = new QHBoxLayout(signature);
    imgSig = new QLabel(signature);
    imgSig->setObjectName(QStringLiteral("imgSig"));
    imgSig->setMinimumSize(160, 50);
    imgSig->setScaledContents(true);
    auto* cmdBrowse = new QPushButton(QStringLiteral("Browse..."), signature);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    signatureRow->addWidget(imgSig, 1);
    signatureRow->addWidget(cmdBrowse);
    grids[0]->addWidget(signature, 10, 8, 1, 4);

    // The check boxes continue under the seven days, since rows[1] has already counted those:
    // Resident lands on row 7 and HouseCase on row 11, in the column of the boxes.
    auto check = [&](const char* caption, const char* name) {
        auto* c = new QCheckBox(QLatin1String(caption), schedulePage);
        c->setObjectName(QLatin1String(name));
        grids[1]->addWidget(c, rows[1]++, 1);
        return c;
    };
    chkResident = check("Resident", "chkResident");
    chkCourtesy = check("Courtesy", "chkCourtesy");
    chkVisiting = check("Visiting", "chkVisiting");
    chkOPDCheckup = check("Opd Checkup", "chkOPDCheckup");
    chkHouseCase = check("HouseCase", "chkHouseCase");

    auto* rentalButtons = new QHBoxLayout;
    auto rentalButton = [&](const char* caption, const char* name) {
        auto* b = new QPushButton(QLatin1String(caption), pages[2]);
        b->setObjectName(QLatin1String(name));
        rentalButtons->addWidget(b);
        return b;
    };
    cmdRentalEdit = rentalButton("&Edit", "cmdRentalEdit");
    cmdRentalCancel = rentalButton("Can&cel", "cmdRentalCancel");
    cmdRentalSave = rentalButton("&Save", "cmdRentalSave");
    cmdRentalExit = rentalButton("E&xit", "cmdRentalExit");
    auto* rentalPage = new QVBoxLayout(pages[2]);
    rentalPage->addLayout(grids[2]);
    rentalPage->addLayout(rentalButtons);
    rentalPage->addStretch();

    SSTab1->addTab(pages[0], QStringLiteral("Doctor Info."));
    SSTab1->addTab(pages[1], QStringLiteral("Clinic Schedule"));
    SSTab1->addTab(pages[2], QStringLiteral("Rental"));
    SSTab1->setCurrentIndex(2);

    auto mainButton = [&](const char* caption, const char* name) {
        auto* b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    cmdAdd = mainButton("&Add", "cmdAdd");
    cmdEdit = mainButton("&Edit", "cmdEdit");
    cmdSave = mainButton("&Save", "cmdSave");
    cmdCancel = mainButton("Can&cel", "cmdCancel");
    cmdRefresh = mainButton("Re&fresh", "cmdRefresh");
    cmdPrint = mainButton("&Print", "cmdPrint");
    cmdExit = mainButton("E&xit", "cmdExit");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdAdd, cmdEdit, cmdSave, cmdCancel, cmdRefresh, cmdPrint, cmdExit})
        buttons->addWidget(b);

    // The print panel: only the Print button opens it, and the window keeps that button hidden.
    pictPrintOption = new QGroupBox(QStringLiteral("Choose Print Option"), this);
    pictPrintOption->setObjectName(QStringLiteral("pictPrintOption"));
    auto* printRow = new QHBoxLayout(pictPrintOption);
    // The position carries the meaning: cmdPrintList_Click uses the number of the checked option
    // to pick the report file, so these captions and the files there must stay in the same order.
    const char* printOptions[] = {"Print All Active/Inactive", "Print All Active", "Print All Inactive"};
    for (int i = 0; i < 3; ++i) {
        optPrint[i] = new QRadioButton(QLatin1String(printOptions[i]), pictPrintOption);
        optPrint[i]->setObjectName(QStringLiteral("optPrint_%1").arg(i));
        printRow->addWidget(optPrint[i]);
    }
    auto* cmdPrintList = new QPushButton(QStringLiteral("Print"), pictPrintOption);
    cmdPrintList->setObjectName(QStringLiteral("cmdPrintList"));
    auto* cmdPrintCancel = new QPushButton(QStringLiteral("Cancel"), pictPrintOption);
    cmdPrintCancel->setObjectName(QStringLiteral("cmdPrintCancel"));
    printRow->addWidget(cmdPrintList);
    printRow->addWidget(cmdPrintCancel);
    pictPrintOption->setVisible(false);

    auto* list = new QVBoxLayout;
    list->addWidget(Grid1, 1);
    list->addWidget(SSTab1);
    // The list takes the height the rental terms leave.
    SSTab1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addLayout(list, 1);
    page->addWidget(pictPrintOption);
    page->addLayout(buttons);
    // The office's captions give the record's and the rental tab's Edit and Save the same Alt
    // keys as the search box: Alt goes to the first, the tab's own buttons take the mouse.
    setCancelButton(cmdExit);
    // As wide as the record's three columns of boxes, so that a doctor being added or edited is
    // seen whole on a laptop's screen (the list gives up height for it, showRecordTabs).
    resize(std::max(780, frameDoctor->sizeHint().width() + 60), 680);
    // A box reached by Enter or a look-up is scrolled into sight as one reached by Tab is.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The signal reports focus changes of the whole program, and now is null when no widget
        // has the focus. The ancestor test passes over widgets of other windows and of the rental
        // tab, which lies in neither area.
        for (QScrollArea* area : m_recordAreas)
            if (now && area->widget()->isAncestorOf(now))
                area->ensureWidgetVisible(now);
    });

    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { ShowDoctorRecord(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    connect(cmdRentalEdit, &QPushButton::clicked, this, [this] { cmdRentalEdit_Click(); });
    connect(cmdRentalCancel, &QPushButton::clicked, this, [this] { cmdRentalCancel_Click(); });
    connect(cmdRentalSave, &QPushButton::clicked, this, [this] { cmdRentalSave_Click(); });
    connect(cmdRentalExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    connect(cmdHelp0, &QPushButton::clicked, this,
            [this] { lookUp(box("txtSpCode", 0), box("txtspecialization", 0), box("txtSpCode", 0)->text(), false); });
    connect(cmdHelp1, &QPushButton::clicked, this,
            [this] { lookUp(box("txtSpCode", 1), box("txtspecialization", 1), box("txtSpCode", 1)->text(), false); });
    connect(cmdHelp2, &QPushButton::clicked, this, [this] {
        lookUp(box("txtSpCode1", 2), box("txtspecialization", 2), box("txtSpCode1", 2)->text(), false);
        box("txtCategoryID")->setFocus();
    });
    connect(cmdCat, &QPushButton::clicked, this, [this] {
        lookUp(box("txtCategoryID"), box("txtCategory"), box("txtCategory")->text(), true);
        box("txtTitle")->setFocus();
    });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { pictPrintOption->setVisible(true); });
    connect(cmdPrintCancel, &QPushButton::clicked, this, [this] { pictPrintOption->setVisible(false); });
    connect(cmdPrintList, &QPushButton::clicked, this, [this] { cmdPrintList_Click(); });
    connect(cmdVend, &QPushButton::clicked, this, [this] { cmdVend_Click(); });
    // A click shows the doctor and a double click goes on to editing. A mere change of the current
    // cell renews the counter and nothing else, so code that moves the row has to call
    // ShowDoctorRecord itself.
    connect(Grid1, &QTableWidget::cellClicked, this, [this] {
        if (currentRow() > 0)
            ShowDoctorRecord();
    });
    connect(Grid1, &QTableWidget::cellDoubleClicked, this, [this] { cmdEdit_Click(); });
    connect(Grid1, &QTableWidget::currentCellChanged, this, [this] { writeCounter(); });
    txtSearch->installEventFilter(this);
    Grid1->installEventFilter(this);
    for (const char* name : kUpperCaseBoxes)
        new ui::KeyFilter(m_boxes.at(QLatin1String(name)), doctorFileKey);
    // Each name in these tables must be the object name of a box made from kDoctorBoxes, because
    // at() throws on an unknown key as the window is being built. A box named in several tables is
    // still filtered once per event: Qt moves a filter installed again instead of adding a second
    // one.
    for (const char* name : kSelectingBoxes)
        m_boxes.at(QLatin1String(name))->installEventFilter(this);
    for (const FieldMove& m : kFieldMoves)
        m_boxes.at(QLatin1String(m.box))->installEventFilter(this);
    for (const auto& lookUp : kEnterLookUps)
        m_boxes.at(QLatin1String(lookUp.first))->installEventFilter(this);
    box("txtDoctorID")->installEventFilter(this);
}

void doctors::OpenDoctorFile() { ui::form<frmDoctorBF>().showModal(); }

// An unknown name makes at() throw instead of giving a null pointer, so callers use the result
// without testing it.
QLineEdit* frmDoctorBF::box(const char* name, int index) const { return m_boxes.at(boxName(name, index)); }

// Rows count from 1 in this class. Qt counts from 0 and gives -1 when there is no current cell,
// which becomes 0 here; that is why the handlers test for a row above 0 before they show or edit a
// doctor.
int frmDoctorBF::currentRow() const { return Grid1->currentRow() + 1; }

int frmDoctorBF::rowCount() const { return Grid1->rowCount(); }

// The row counts from 1, but the column from 0 with the hidden column included, so the name is
// column 1 and the code column 2. Row 0 or a place without an item gives an empty string.
QString frmDoctorBF::cell(int row, int column) const
{
    const QTableWidgetItem* item = Grid1->item(row - 1, column);
    return item ? item->text() : QString();
}

void frmDoctorBF::remark(const QString& text)
{
    // The activity log is the log's own: a remark that cannot be written stops nothing.
    try {
        patients::patientList().Update_LogFile(ModVELK::EmployeeCode, text);
    } catch (const db::Error& e) {
        qCWarning(lcDoctorFile) << "activity remark not written:" << e.description();
    }
}

// Sets the browsing state before a doctor is listed: Saves and Cancels off, rental boxes off, and
// the record's tabs off with the rental tab in front. The flag tells the first Activate that gets
// through to select and show the first doctor. Print is hidden here, not just disabled, so
// viewState enabling it later does not bring it into sight.
void frmDoctorBF::formLoad()
{
    remark(QStringLiteral("Open Doctor;"));
    m_firstActivation = true;
    cmdSave->setEnabled(false);
    cmdCancel->setEnabled(false);
    cmdPrint->setVisible(false);
    cmdRentalSave->setEnabled(false);
    cmdRentalCancel->setEnabled(false);
    ClearRentalInfo();
    frameDoctor->setEnabled(false);
    SSTab1->setTabEnabled(0, false);
    SSTab1->setTabEnabled(1, false);
    SSTab1->setCurrentIndex(2);
}

void frmDoctorBF::formActivate() { Activate(); }

// Reloads the list, and serves again after a save and a cancel. The first time it also shows the
// first doctor; after that it leaves the record's boxes alone, and cmdSave_Click relies on this to
// read the saved code from its box. A failed read or an empty result returns early with the grid's
// rows untouched. On opening, m_firstActivation then stays set, so a later call still shows the
// first doctor.
void frmDoctorBF::Activate()
{
    db::Recordset rs;
    try {
        rs = doctorFileConnection().open(doctors::doctorListStatement());
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The doctor list could not be read."), e, kDoctorFileTitle, u"doctors");
        return;
    }
    if (rs.eof()) {
        rs.close();
        ui::msgBox(QStringLiteral("The Doctor build file has no records. Click ADD to insert records!"), ui::Information,
                   kDoctorFileTitle);
        cmdEdit->setEnabled(false);
        return;
    }
    // The row is noted before the grid is emptied, because emptying it loses the current cell. It
    // is a position and not a doctor: after an addition the same number may stand for a neighbour,
    // so cmdSave_Click looks for its doctor by code.
    const int keep = Grid1->currentRow();
    Grid1->setUpdatesEnabled(false);
    Grid1->setRowCount(0);
    ModCompany::SetGridHeader(Grid1, 5, QStringLiteral("Doctor?Code?License?Tax. No.?"));
    const auto& data = rs.rows();
    Grid1->setRowCount(int(data.size()));
    for (int r = 0; r < int(data.size()); ++r) {
        Grid1->setItem(r, 0, new QTableWidgetItem());
        // Column 0 holds an empty item and is hidden below, so the query's values move one place
        // to the right: the first, the name, goes to grid column 1 and the second, the code, to
        // column 2. A row with fewer than four values leaves the remaining cells without an item,
        // which cell() reads as empty.
        for (int c = 0; c < 4 && c < int(data[size_t(r)].size()); ++c) {
            const db::Value& v = data[size_t(r)][size_t(c)];
            Grid1->setItem(r, c + 1, new QTableWidgetItem(v.isNull() ? QString() : v.text()));
        }
    }
    rs.close();
    ModCompany::SetGridAlignment(Grid1, QStringLiteral("<|<|>|>|>"));
    // Each width is scaled by 96/1440 in whole numbers, which divides it by 15: 4500 becomes 300
    // pixels, 1800 becomes 120 and 700 becomes 46. The multiplication has to come first, since 96
    // / 1440 by itself is 0 in integer arithmetic.
    const int widths[5] = {0, 4500, 700, 1800, 2000};
    for (int c = 0; c < 5; ++c)
        Grid1->setColumnWidth(c, widths[c] * 96 / 1440);
    Grid1->setColumnHidden(0, true);
    ModCompany::FitGridWidth(Grid1, 5, 0);
    Grid1->setUpdatesEnabled(true);
    if (keep >= 0 && keep < Grid1->rowCount())
        Grid1->setCurrentCell(keep, 1);
    if (m_firstActivation) {
        if (Grid1->rowCount() > 0)
            moveTo(1, false);
        ShowDoctorRecord();
        m_firstActivation = false;
    }
    writeCounter();
}

// Fetches the record of the current row anew, by the code in the list's second visible column, so
// the boxes show the stored state and not the list's copy. Without a current row, after a read
// error or when the code is no longer stored, the boxes keep what they held. Otherwise they are
// overwritten whatever they hold, typed text included.
void frmDoctorBF::ShowDoctorRecord()
{
    const int row = currentRow();
    if (row <= 0)
        return;
    db::Recordset rs;
    try {
        rs = doctorFileConnection().open(doctors::doctorRecordStatement(ModCompany::CleanUpper(cell(row, 2))));
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The doctor's record could not be read."), e, kDoctorFileTitle, u"doctors");
        return;
    }
    if (rs.eof())
        return;
    auto field = [&](const char* column) { return rs.field(QLatin1String(column)); };
    // Rows of the table without a column are passed over. The birthday and the full name are among
    // them and are set below, because one needs a date format and the other is joined from three
    // columns.
    for (const DoctorBox& b : kDoctorBoxes)
        if (b.column)
            box(b.name, b.index)->setText(shownText(field(b.column), b.shown));
    const db::Value birthday = field("Birthday");
    box("txtBday")->setText(birthday.isNull() ? kEmptyBirthday : birthday.toDate().toString(QStringLiteral("MM/dd/yyyy")));
    // Reads as last name, comma, first name, middle name, each part cleaned and upper-cased
    // separately before they are joined.
    box("txtName")->setText(ModCompany::CleanUpper(field("LastName").text()) + QStringLiteral(", ") +
                            ModCompany::CleanUpper(field("FirstName").text()) + QLatin1Char(' ') +
                            ModCompany::CleanUpper(field("MiddleName").text()));
    // F alone counts as female, and any other stored value shows as male, so a record always has
    // one option checked once it is shown. A new doctor, in contrast, starts with neither.
    const bool female = field("Sex").text() == QLatin1String("F");
    optFemale->setChecked(female);
    optMale->setChecked(!female);
    chkStatus->setChecked(field("Status").text() == QLatin1String("A"));
    // The flags are stored in two ways. Resident and courtesy are booleans, tested for null before
    // toBool so that a null counts as no; the other three are letters, and Y after CleanUpper
    // means yes.
    chkResident->setChecked(!field("isResident").isNull() && field("isResident").toBool());
    chkCourtesy->setChecked(!field("iscourtesy").isNull() && field("iscourtesy").toBool());
    chkVisiting->setChecked(ModCompany::CleanUpper(field("Visiting").text()) == QLatin1String("Y"));
    chkOPDCheckup->setChecked(ModCompany::CleanUpper(field("isForOpdCheckup").text()) == QLatin1String("Y"));
    chkHouseCase->setChecked(ModCompany::CleanUpper(field("HouseCase").text()) == QLatin1String("Y"));
}

// Empties most of the record's boxes and sets the rental amounts to 0, but leaves the category,
// bank account, schedule, check boxes and rental VAT as they are. After a save or cancel, showing
// a record fills those again; cmdAdd_Click, which has no record to show, resets them itself.
void frmDoctorBF::ClearDoctorFields()
{
    for (const char* name : {"txtDoctorID", "txtCommonCode", "txtLastName", "txtFirstName", "txtMiddleName", "txtAddress",
                             "txtTelephone", "txtLicense", "txtWithTax", "txtTaxNum", "txtTitle", "txtDoctorInfo",
                             "txtDocClinic", "txtPMCC", "txtEmailAdd", "txtCardCode", "txtDoctorsInfo", "txtCPNum",
                             "txtPhilHealth", "txtPMA", "txtTin", "txtCode", "txtName", "txtRoomID"})
        box(name)->clear();
    // The third code box goes by another name, txtSpCode1, yet keeps the index 2, so its object
    // name is txtSpCode1_2. The descriptions share one name throughout.
    for (int i = 0; i < 3; ++i) {
        box("txtspecialization", i)->clear();
        box(i < 2 ? "txtSpCode" : "txtSpCode1", i)->clear();
    }
    // Qt refuses to uncheck the checked button of an exclusive pair, so the exclusion is lifted
    // while both are cleared and then put back. Without this the sex of the doctor shown before
    // would stay chosen for a new one.
    optMale->setAutoExclusive(false);
    optFemale->setAutoExclusive(false);
    optMale->setChecked(false);
    optFemale->setChecked(false);
    optMale->setAutoExclusive(true);
    optFemale->setAutoExclusive(true);
    box("txtBday")->setText(kEmptyBirthday);
    for (const char* name : {"txtGrossRental", "txtLightBill", "txtTelBill", "txtWaterBill", "txtCable", "txtTaxPercent", "txtRate"})
        box(name)->setText(QStringLiteral("0"));
}

// Switches the rental boxes off and leaves their contents alone, so the terms stay readable on the
// tab while they are not being edited.
void frmDoctorBF::ClearRentalInfo()
{
    for (const char* name : kRentalBoxes)
        box(name)->setEnabled(false);
}

void frmDoctorBF::moveTo(int row, bool scrollTop) { ModCompany::SelectGridRow(Grid1, row, scrollTop); }

// While a doctor is being added the counter reads NEW and must not be overwritten when the list's
// row changes. The test compares the whole label, trailing space included, so it has to match the
// text set in cmdAdd_Click character for character.
void frmDoctorBF::writeCounter()
{
    if (lblMode->text() == QLatin1String("( ADD ) "))
        return;
    lblRecordNum->setText(QStringLiteral("[%1]  out of  [%2]").arg(currentRow()).arg(Grid1->rowCount()));
}

// Locks the list, the search box and the other buttons first, so that the current row cannot be
// changed by hand during the entry, then empties the boxes and opens the record's tabs. The label
// makes cmdSave_Click add a doctor and keeps writeCounter from replacing NEW. The focus is set
// last because a box in a disabled frame or on a disabled tab cannot take it.
void frmDoctorBF::cmdAdd_Click()
{
    remark(QStringLiteral("Click add; "));
    setSearchEnabled(false);
    Grid1->setEnabled(false);
    for (QPushButton* b : {cmdRefresh, cmdAdd, cmdEdit, cmdPrint})
        b->setEnabled(false);
    cmdSave->setEnabled(true);
    cmdCancel->setEnabled(true);
    ClearDoctorFields();
    // A new doctor starts from empty boxes: nothing of the doctor shown before (flags, schedule,
    // category, bank account, rental VAT) may be registered with him unnoticed.
    for (QCheckBox* c : {chkResident, chkCourtesy, chkVisiting, chkOPDCheckup, chkHouseCase})
        c->setChecked(false);
    for (int day = 0; day < 7; ++day)
        box("txtSchedule", day)->clear();
    for (const char* name : {"txtCategoryID", "txtCategory", "txtBankAccount", "txtRentalVat"})
        box(name)->clear();
    box("txtRentalVat")->setText(QStringLiteral("0"));
    frameDoctor->setEnabled(true);
    showRecordTabs(true);
    lblMode->setText(QStringLiteral("( ADD ) "));
    box("txtDoctorID")->setEnabled(true);
    lblRecordNum->setText(QStringLiteral("NEW"));
    // ClearDoctorFields does not touch this box, so without this line a new doctor would take over
    // the status of the one shown before.
    chkStatus->setChecked(true);
    box("txtDoctorID")->setFocus();
}

// Also reached by a double click in the list and by Enter in the list or the search box. The boxes
// are not filled here: they hold the record that ShowDoctorRecord last put in them. The code box
// is switched off, so the code stays the one the record was read by, and Up from the common code
// does not go back to it.
void frmDoctorBF::cmdEdit_Click()
{
    remark(QStringLiteral("Click Edit;"));
    if (currentRow() <= 0)
        return;
    setSearchEnabled(false);
    Grid1->setEnabled(false);
    frameDoctor->setEnabled(true);
    box("txtDoctorID")->setEnabled(false);
    for (QPushButton* b : {cmdRefresh, cmdAdd, cmdEdit, cmdPrint})
        b->setEnabled(false);
    cmdSave->setEnabled(true);
    cmdCancel->setEnabled(true);
    showRecordTabs(true);
    lblMode->setText(QStringLiteral("( EDIT )"));
    box("txtLastName")->setFocus();
}

// The search box is switched off while a doctor is added or edited; its caption goes with it, so
// that Alt+S, which both share with Save, saves.
void frmDoctorBF::setSearchEnabled(bool enabled)
{
    txtSearch->setEnabled(enabled);
    lblSearch->setEnabled(enabled);
}

// The record's tabs ("Doctor Info." and "Clinic Schedule") are switched off while the list is
// browsed, so that the window stays on the rental terms; a doctor being added or edited needs
// them, or the code and names could not be typed and the record never saved.
void frmDoctorBF::showRecordTabs(bool shown)
{
    // While a doctor is typed the list (switched off then) leaves the record its whole height;
    // browsing, the rental terms need less and the list takes the rest.
    for (QScrollArea* area : m_recordAreas)
        area->setMinimumHeight(shown ? area->widget()->sizeHint().height() : 0);
    // The tabs are enabled before tab 0 is made current. On the way back the rental tab is chosen
    // after the other two are disabled, so it ends up in front whichever tab was open.
    SSTab1->setTabEnabled(0, shown);
    SSTab1->setTabEnabled(1, shown);
    SSTab1->setCurrentIndex(shown ? 0 : 2);
}

// An enabled Save, the record's or the rental tab's, is what marks unsaved work; there is no
// separate flag. A handler that ends an edit has to switch its Save off, or the window goes on
// asking before it closes.
void frmDoctorBF::cmdExit_Click()
{
    const bool editing = cmdSave->isEnabled() || cmdRentalSave->isEnabled();
    if (editing && !ui::confirmExitWithoutSaving(kDoctorFileTitle))
        return;
    unload();
}

// Takes back what Add and Edit switched, for both the save and the cancel. It leaves the mode
// label to its callers, which change it before they come here, and it does not touch the rental
// tab's buttons or boxes.
void frmDoctorBF::viewState()
{
    showRecordTabs(false);
    frameDoctor->setEnabled(false);
    for (QPushButton* b : {cmdRefresh, cmdAdd, cmdEdit, cmdPrint})
        b->setEnabled(true);
    cmdSave->setEnabled(false);
    cmdCancel->setEnabled(false);
    setSearchEnabled(true);
    txtSearch->clear();
    Grid1->setEnabled(true);
}

// The label leaves ADD before Activate runs, because writeCounter does nothing in that mode and
// NEW would stay in the counter. The typed text is then dropped and the first doctor shown,
// whichever row was current before. With no rows in the list the cleared boxes stay as they are.
void frmDoctorBF::cmdCancel_Click()
{
    remark(QStringLiteral("Click Cancel;"));
    box("txtDoctorID")->setEnabled(true);
    lblMode->setText(QStringLiteral("( VIEW)"));
    Activate();
    viewState();
    ClearDoctorFields();
    if (Grid1->rowCount() > 0) {
        moveTo(1, false);
        ShowDoctorRecord();
    }
    writeCounter();
    txtSearch->setFocus();
}

// Copies the boxes exactly as they stand; nothing is checked or converted here. Both saves use it:
// the record's passes the entry to saveDoctor, the rental tab's passes the same full entry to
// rentalStatement. Text still being typed on one tab is therefore in the entry even when the other
// tab is saved.
doctors::DoctorEntry frmDoctorBF::entry() const
{
    doctors::DoctorEntry e;
    auto t = [this](const char* name, int index = -1) { return box(name, index)->text(); };
    e.doctorID = t("txtDoctorID");
    e.commonCode = t("txtCommonCode");
    e.lastName = t("txtLastName");
    e.firstName = t("txtFirstName");
    e.middleName = t("txtMiddleName");
    e.address = t("txtAddress");
    e.telephone = t("txtTelephone");
    e.pmcc = t("txtPMCC");
    e.taxNum = t("txtTaxNum");
    e.title = t("txtTitle");
    e.license = t("txtLicense");
    e.bankAccount = t("txtBankAccount");
    e.spCode = {t("txtSpCode", 0), t("txtSpCode", 1), t("txtSpCode1", 2)};
    e.clinic = t("txtDocClinic");
    e.categoryID = t("txtCategoryID");
    e.clinicInfo = t("txtDoctorsInfo");
    e.birthday = t("txtBday");
    e.email = t("txtEmailAdd");
    e.philHealth = t("txtPhilHealth");
    e.pma = t("txtPMA");
    e.tin = t("txtTin");
    e.cellNum = t("txtCPNum");
    // Day 0 is Sunday and days 1 to 6 are Monday to Saturday, following the numbers of the boxes.
    // Position 0 thus holds what was read from schedday7, not from schedday1.
    for (int day = 0; day < 7; ++day)
        e.schedule[size_t(day)] = t("txtSchedule", day);
    e.withTax = t("txtWithTax");
    e.cardCode = t("txtCardCode");
    e.doctorInfo = t("txtDoctorInfo");
    e.grossRental = t("txtGrossRental");
    e.lightBill = t("txtLightBill");
    e.telBill = t("txtTelBill");
    e.waterBill = t("txtWaterBill");
    e.cable = t("txtCable");
    e.roomID = t("txtRoomID");
    e.taxPercent = t("txtTaxPercent");
    e.rate = t("txtRate");
    e.rentalVat = t("txtRentalVat");
    // Both options are passed on because neither may be checked: that is how a new doctor starts,
    // and a single flag could not tell it from a choice.
    e.male = optMale->isChecked();
    e.female = optFemale->isChecked();
    e.active = chkStatus->isChecked();
    e.visiting = chkVisiting->isChecked();
    e.opdCheckup = chkOPDCheckup->isChecked();
    e.houseCase = chkHouseCase->isChecked();
    e.resident = chkResident->isChecked();
    e.courtesy = chkCourtesy->isChecked();
    return e;
}

// A label without EDIT in it saves as a new doctor. When the save does not go through, the mode,
// the typed text and the buttons stay as they are, and the focus goes to the widget the result
// names, if it names one. After a success the label returns to VIEW before the list is reloaded,
// so that the counter is written again in place of NEW.
void frmDoctorBF::cmdSave_Click()
{
    const auto mode = lblMode->text().contains(QLatin1String("EDIT")) ? doctors::DoctorSaveMode::Edit : doctors::DoctorSaveMode::Add;
    const auto result = doctors::saveDoctor(doctorFileConnection(), mode, entry());
    if (!result.saved) {
        if (!result.focus.isEmpty())
            if (QWidget* w = findChild<QWidget*>(result.focus))
                w->setFocus();
        return;
    }
    lblMode->setText(QStringLiteral("( VIEW )"));
    Activate();
    viewState();
    // Has to be read before the next line empties the box. Activate and viewState have left it
    // alone, so it still holds the code just saved, which then finds the doctor wherever the
    // reloaded list has put him.
    const QString kept = ModCompany::CleanUpper(box("txtDoctorID")->text());
    ClearDoctorFields();
    // Both codes go through CleanUpper, so a difference in case does not hide the row. If no row
    // matches, the current one stays and its doctor is shown.
    for (int r = 1; r <= Grid1->rowCount(); ++r)
        if (ModCompany::CleanUpper(cell(r, 2)) == kept) {
            moveTo(r, true);
            break;
        }
    ShowDoctorRecord();
    writeCounter();
    txtSearch->setFocus();
}

// Runs on Enter or Down in the code box, which is enabled while a doctor is being added. A free
// code lets the focus go on; a code already used or a failed check leaves it where it is. Leaving
// the box by Tab or the mouse does not come through here, so the save cannot count on this check
// having run.
void frmDoctorBF::txtDoctorID_Check()
{
    db::Recordset rs;
    try {
        rs = doctorFileConnection().open(doctors::doctorCodeLookup(box("txtDoctorID")->text()));
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The doctor's code could not be checked."), e, kDoctorFileTitle, u"doctors");
        return;
    }
    if (rs.eof()) {
        // On to the common code, the next box: Enter once went past it to the last name.
        box("txtCommonCode")->setFocus();
        return;
    }
    ui::msgBox(QStringLiteral("There is already another doctor with exactly the same code. Please choose another code."),
               ui::OKOnly, kDoctorFileTitle);
}

// Tells whether a code file holds records. If it does, the list code is left in ModVELK::ListCode,
// which is shared by the program. If it is empty, the message is shown and the window closes
// itself through unload, so a caller must stop on false. A failed read gives false too, but
// reports the error and leaves the window open.
bool frmDoctorBF::checkCodeFile(const QString& statement, qint16 listCode, const QString& emptyMessage)
{
    db::Recordset rs;
    try {
        rs = doctorFileConnection().open(statement);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The code file could not be read."), e, kDoctorFileTitle, u"doctors");
        return false;
    }
    const bool found = !rs.eof();
    rs.close();
    if (found) {
        ModVELK::ListCode = listCode;
        return true;
    }
    ui::msgBox(emptyMessage, ui::OKOnly, kDoctorFileTitle);
    unload();
    return false;
}

bool frmDoctorBF::CheckBusinessClasses()
{
    return checkCodeFile(doctors::businessClassCheckStatement(), 4000,
                         QStringLiteral("The company business class build file has no record. Please contact your local EDP for support."));
}

bool frmDoctorBF::CheckZipCodes()
{
    return checkCodeFile(doctors::zipCodeCheckStatement(), 4001,
                         QStringLiteral("The zip code build file has no record. Please contact your local EDP for support."));
}

// The same procedure is given twice, told apart by its first argument '1' or '2', each time with
// the trimmed text quoted. The result sits in m_help, which all these look-ups share, so code and
// description are copied into their boxes at once. When nothing is found or an error is reported,
// both boxes keep their text.
void frmDoctorBF::lookUp(QLineEdit* code, QLineEdit* description, const QString& text, bool category)
{
    const QString proc = category ? QStringLiteral("Build_file.dbo.Help_SearchDoctorsCategory ")
                                  : QStringLiteral("Build_file.dbo.Help_SearchSpecialization ");
    m_help.sqlQuery = proc + QStringLiteral("'1', ") + db::quoted(text.trimmed());
    m_help.SQLQuerySearch = proc + QStringLiteral("'2', ") + db::quoted(text.trimmed());
    try {
        if (!m_help.Help_FindItem(text.trimmed(), QString()))
            return;
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The look-up could not be made."), e, kDoctorFileTitle, u"doctors");
        return;
    }
    code->setText(m_help.ItemCode);
    description->setText(m_help.ItemDescription);
}

// Searches by the vendor code if one is typed and otherwise by the doctor's last name. A vendor
// found fills both boxes and moves on to the telephone. If none is found both are emptied, so a
// mistyped code does not stay, and the focus returns to the code. A database error changes neither
// box.
void frmDoctorBF::cmdVend_Click()
{
    const QString criteria = box("txtVendorID")->text().isEmpty() ? box("txtLastName")->text() : box("txtVendorID")->text();
    doctors::clsVendor vendor;
    bool found = false;
    try {
        found = vendor.Validate(criteria, QString());
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The vendor could not be looked up."), e, kDoctorFileTitle, u"doctors");
        return;
    }
    if (found) {
        box("txtVendorID")->setText(vendor.VendorID);
        box("txtVendor")->setText(vendor.Company);
        box("txtTelephone")->setFocus();
    } else {
        box("txtVendorID")->clear();
        box("txtVendor")->clear();
        box("txtVendorID")->setFocus();
    }
}

void frmDoctorBF::cmdBrowse_Click()
{
    const QString chosen = ui::openFileDialog(
        QStringLiteral("Open Doctor's Signature"),
        QStringLiteral("Bitmap Image (*.bmp) | *.bmp|JPEG Image (*.jpg) | *.jpg|GIF Image (*.gif)| *.gif|AllFiles (*.*)|*.*"),
        m_signaturePath);
    // An empty answer keeps the earlier path, so the preview below shows the earlier picture
    // again; the path is also handed to the next dialog.
    if (!chosen.isEmpty())
        m_signaturePath = chosen;
    // A preview only: the picture is never stored with the doctor, and a file that is not a
    // picture shows nothing.
    imgSig->setPixmap(m_signaturePath.isEmpty() ? QPixmap() : QPixmap(m_signaturePath));
}

void frmDoctorBF::cmdPrintList_Click()
{
    static const char* const files[] = {"listdoctors.rpt", "listdoctors_Active.rpt", "listdoctors_InActive.rpt"};
    // -1 means that no option is checked, and then nothing is printed and the panel stays open.
    // Otherwise the number picks the file: option 1, Print All Active, gives
    // listdoctors_Active.rpt.
    int chosen = -1;
    for (int i = 0; i < 3; ++i)
        if (optPrint[i]->isChecked())
            chosen = i;
    if (chosen < 0)
        return;
    remark(QStringLiteral("Click Print;"));
    try {
        ModVELK::LoadReport(ModVELK::ProgramReportFile(QLatin1String(files[chosen])),
                            {db::Value(QString()), db::Value(QStringLiteral("1")), db::Value(QStringLiteral("1")),
                             db::Value(QStringLiteral("1")), db::Value(QStringLiteral("4")),
                             db::Value(ModVELK::HospitalInfo.Address1), db::Value(QString())});
        ModVELK::ShowReport(false, QStringLiteral("List of Doctors"), false, false);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The list of doctors could not be printed."), e, kDoctorFileTitle, u"doctors");
    }
}

// Stands apart from the record's Add and Edit: it opens the rental boxes and changes neither the
// mode label nor the list. Both Saves can therefore be enabled at the same time, which is why
// cmdExit_Click asks about either.
void frmDoctorBF::cmdRentalEdit_Click()
{
    cmdRentalSave->setEnabled(true);
    cmdRentalCancel->setEnabled(true);
    cmdRentalEdit->setEnabled(false);
    for (const char* name : kRentalBoxes)
        box(name)->setEnabled(true);
}

void frmDoctorBF::cmdRentalCancel_Click()
{
    cmdRentalSave->setEnabled(false);
    cmdRentalCancel->setEnabled(false);
    cmdRentalEdit->setEnabled(true);
    ClearRentalInfo();
}

// rentalStatement gives either a refusal, with a message and the name of a box, or the SQL text to
// run. A refusal shows the message and puts the focus on that box. It returns false, as a database
// error does, and cmdRentalSave_Click then leaves the rental boxes and buttons as they are, so the
// terms can be corrected and saved again.
bool frmDoctorBF::SaveRental()
{
    const auto statement = doctors::rentalStatement(entry());
    if (const auto* refusal = std::get_if<doctors::DoctorRefusal>(&statement)) {
        ui::msgBox(refusal->message, ui::OKOnly, kDoctorFileTitle);
        if (QWidget* w = findChild<QWidget*>(refusal->box))
            w->setFocus();
        return false;
    }
    try {
        doctorFileConnection().execute(std::get<QString>(statement));
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("Error saving data."), e, QStringLiteral("ERROR SAVING"), u"doctors");
        return false;
    }
    return true;
}

void frmDoctorBF::cmdRentalSave_Click()
{
    if (!SaveRental())
        return;
    // The main Save and Cancel stay as the record's mode set them: an Add or Edit in progress
    // must still be savable or cancellable after the rental terms are kept.
    cmdPrint->setVisible(false);
    cmdRentalSave->setEnabled(false);
    cmdRentalCancel->setEnabled(false);
    cmdRentalEdit->setEnabled(true);
    ClearRentalInfo();
}

// Runs before the key reaches the search box, so the text read on the first line does not contain
// it yet. The reference carries the answer back to eventFilter: 0 means the key is refused, a
// changed value is inserted in place of the typed one, and an unchanged value is left for the box
// to handle.
void frmDoctorBF::txtSearch_KeyPress(int& keyAscii)
{
    const QString before = txtSearch->text();
    if (accentedLetter(keyAscii)) {
        // A name with Ñ or É is found by it, shown as it is stored: upper case.
        keyAscii = doctorFileKey(keyAscii);
        // With PE in the box and ñ typed, the key is now Ñ and the list is searched for PEÑ. A
        // result of 0 means that no row was found, and the current row stays where it is.
        if (const int found = ModCompany::FindGridRow(Grid1, 1, (before + QChar(keyAscii)).toUpper()))
            moveTo(found, true);
        if (currentRow() > 0)
            ShowDoctorRecord();
        return;
    }
    if (ModCompany::FilterKey(ModCompany::Digits() + ModCompany::Letters() + QStringLiteral(",.-/ "), keyAscii) == 0 ||
        ModCompany::FilterSearchKey(before, keyAscii) == 0) {
        keyAscii = 0;
        return;
    }
    if (keyAscii == 13)
        return;
    // The text before the key and the key itself are passed separately, since the box does not
    // show the key yet. A result of 0 leaves the current row alone.
    const int found = ModCompany::SearchKeyRow(Grid1, 1, before, keyAscii);
    if (found)
        moveTo(found, true);
    // The record is fetched again for search characters and the ampersand and not for other keys,
    // since each showing is a query.
    if (currentRow() > 0 && (ModCompany::IsSearchCharacter(keyAscii) || keyAscii == '&'))
        ShowDoctorRecord();
}

// What the search box holds names no doctor of the list: Enter then puts nobody into edit (the
// row still current is another doctor's, left from an earlier key).
bool frmDoctorBF::searchFoundNothing() const
{
    // An empty box is not a failed search: Enter then edits the current doctor. Trimming keeps a
    // trailing blank from making a found name look unknown.
    const QString wanted = txtSearch->text().trimmed().toUpper();
    return !wanted.isEmpty() && ModCompany::FindGridRow(Grid1, 1, wanted) == 0;
}

// Lets the arrow and page keys drive the list while the focus stays in the search box. True means
// the key is used up; with false eventFilter goes on to treat it as a typed character. Enter
// returns from inside the switch, so the record is not fetched over the boxes once cmdEdit_Click
// has opened them.
bool frmDoctorBF::txtSearch_KeyDown(int key)
{
    const int row = currentRow(), last = Grid1->rowCount();
    bool used = true;
    switch (key) {
    case Qt::Key_Down:
        if (row < last)
            moveTo(row + 1, false);
        break;
    case Qt::Key_Up:
        // From row 2, from row 1 and with no current row alike, Up ends on row 1, provided the
        // list has rows.
        if (row > 2)
            moveTo(row - 1, false);
        else if (last > 0)
            moveTo(1, false);
        break;
    case Qt::Key_PageDown:
        // Moves nine rows down but not past the end: in a list of 30, row 5 goes to 14 and row 25
        // goes to 30.
        moveTo(row + 10 > last ? last : row + 9, false);
        break;
    case Qt::Key_PageUp:
        // The same step upwards: row 12 goes to 3, while row 11 and lower numbers go straight to
        // 1.
        moveTo(row - 10 > 1 ? row - 9 : 1, false);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (searchFoundNothing()) {
            ui::msgBox(QStringLiteral("No doctor's name begins with \"%1\".").arg(txtSearch->text().trimmed()), ui::Information,
                       kDoctorFileTitle);
            return true;
        }
        if (row > 0)
            cmdEdit_Click();
        writeCounter();
        return true;
    default:
        used = false;
        break;
    }
    // The arrow and page keys have moved the row by now, so the record has to follow it. Home and
    // End do not move the list here: they stay unused and go on to the search box.
    static const int moving[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
    if (currentRow() > 0 && std::find(std::begin(moving), std::end(moving), key) != std::end(moving))
        ShowDoctorRecord();
    writeCounter();
    return used;
}

// True keeps the key from the table. Home, End, digits and letters are settled here, but the
// arrows are not: the table moves its row after this returns, which is why eventFilter shows the
// record once more later. Escape is passed to the window's cancel.
bool frmDoctorBF::Grid1_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const int last = Grid1->rowCount();
    if (key == Qt::Key_Escape) {
        cancel();
        return true;
    }
    bool used = false;
    if ((key == Qt::Key_Home || key == Qt::Key_End) && last > 0) {
        moveTo(key == Qt::Key_Home ? 1 : last, true);
        used = true;
    } else if (key >= Qt::Key_0 && key <= Qt::Key_Z) {
        // Only a bare letter or digit finds a name; with Shift, Ctrl or Alt the list stays put
        // rather than running the table's own type-ahead.
        if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            moveTo(ModCompany::FindGridRow(Grid1, 1, QString(QChar(key))), true);
        }
        used = true;
    }
    if (currentRow() > 0) {
        // Tested before the record is shown, because cmdEdit_Click opens the boxes for typing and
        // works with the record already in them.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdEdit_Click();
            return true;
        }
        ShowDoctorRecord();
    }
    return used;
}

// True means the key is used up. Enter in a code box clicks the look-up button beside it, and the
// click handler decides where the focus goes. Those boxes have no row in kFieldMoves, so Up and
// Down there come back as false and are left to the box.
bool frmDoctorBF::fieldKey(const QString& name, int key)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter)
        for (const auto& [code, button] : kEnterLookUps)
            if (name == QLatin1String(code)) {
                findChild<QPushButton*>(QLatin1String(button))->click();
                return true;
            }
    for (const FieldMove& m : kFieldMoves) {
        if (name != QLatin1String(m.box))
            continue;
        if (enter || key == Qt::Key_Down) {
            // The clinic is the last box of the chain and the one without a next name. With
            // neither sex chosen yet, as for a new doctor, the male option takes the focus.
            if (m.next)
                box(m.next)->setFocus();
            else
                (optFemale->isChecked() ? optFemale : optMale)->setFocus();
            return true;
        }
        if (key == Qt::Key_Up) {
            QLineEdit* previous = box(m.previous);
            // The code can be gone back to only while a new doctor is typed in; the common code
            // always.
            if (previous != box("txtDoctorID") || previous->isEnabled())
                previous->setFocus();
            return true;
        }
        return false;
    }
    return false;
}

// Sends each key to the handler of the widget it is meant for; true stops it there, and what no
// handler uses goes on to the base class. The code box is dealt with before fieldKey, which has no
// row for it, so that Enter and Down check the code first. Focus events are not stopped here, only
// followed by a queued selection of the text.
bool frmDoctorBF::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (watched == txtSearch) {
            // Movement and Enter come first. What is left over is turned into a character code
            // below and offered to txtSearch_KeyPress.
            if (txtSearch_KeyDown(k->key()))
                return true;
            const QString typed = k->text();
            // Backspace, Tab and Escape get their codes by hand, whatever text the event carries.
            // Other keys count if they carry exactly one character; arrows, function keys and the
            // like give -1 and go on to the form's own filter.
            int ascii = k->key() == Qt::Key_Backspace ? 8
                      : k->key() == Qt::Key_Tab       ? 9
                      : k->key() == Qt::Key_Escape    ? 27
                      : typed.size() == 1             ? typed.at(0).unicode()
                                                      : -1;
            if (ascii < 0)
                return ui::Form::eventFilter(watched, event);
            const int before = ascii;
            txtSearch_KeyPress(ascii);
            if (ascii == 0)
                return true;
            // The event still carries the character as typed, so the changed one is inserted by
            // hand and the event stopped; otherwise the box would show ñ while the list was
            // searched for Ñ. insert() replaces selected text, just as typing does.
            if (ascii != before) {
                txtSearch->insert(QString(QChar(ascii)));
                return true;
            }
        } else if (watched == Grid1) {
            if (Grid1_KeyDown(k->key(), k->modifiers()))
                return true;
            // The list moves after this; the record follows the row it reaches.
            QMetaObject::invokeMethod(this, [this] {
                if (currentRow() > 0)
                    ShowDoctorRecord();
            }, Qt::QueuedConnection);
        } else if (watched == box("txtDoctorID") &&
                   (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Down)) {
            txtDoctorID_Check();
            return true;
        } else if (fieldKey(watched->objectName(), k->key())) {
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        const QString name = watched->objectName();
        // The search box and the boxes named in kSelectingBoxes are line edits, which is what
        // makes the casts below valid. The edit is also the context of the queued call, so Qt
        // drops the call if the edit is gone by then.
        if (watched == txtSearch || std::any_of(std::begin(kSelectingBoxes), std::end(kSelectingBoxes),
                                                [&](const char* n) { return name == QLatin1String(n); }))
            // After the focus settles: a click would otherwise put the caret over the selection.
            QMetaObject::invokeMethod(static_cast<QLineEdit*>(watched), [box = static_cast<QLineEdit*>(watched)] {
                ModCompany::SelectText(box);
            }, Qt::QueuedConnection);
    }
    return ui::Form::eventFilter(watched, event);
}
