/*
 * Gathers the patients of one company or business class from the server, lets the clerk move them
 * between an offered and an included list, and turns the included rows into a saved transmittal
 * with a billing statement. A code check fills in the name, a search fills the offered list, and
 * generation reads the included list back from its cell texts. Both lists share one column order
 * (2 the admission number, 4 the amount, 5 the company), on which the moves, the formatting and
 * the generation depend. A snapshot of the entries is retaken after loading, searching and
 * generating, and Close is judged against it.
 */
#include "companies/invoicing.h"
#include "app/database_error.h"
#include "app/code_lookups.h"
#include "companies/transmittals.h"
#include "app/direct_prints.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "controls/amount_box.h"
#include "controls/date_picker.h"
#include "patients/form_parts.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/suite/billing.h"
#include "platform/suite/current_user.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Asks the current user for the connection at the time of the call and dereferences it, so a user
// must be logged on before a lookup, a search or a generation runs.
db::Connection& invoicingConnection()
{
    return *ModVELK::CurrentUser->SQLCONNECTION();
}

} // namespace

namespace companies {

void resetPatientGrid(QTableWidget* grid)
{
    static const char* const headings[] = {"", "Patient Name", "Adm #", "Disch. Date", "Amount", "Company", "Class"};
    // Widths are in twips and converted to pixels below. They run parallel to the headings, so a
    // change in one array needs the same change in the other and in the column count of 7.
    static const int widths[] = {0, 2100, 800, 1000, 1000, 2000, 2500};
    // clear() drops the items and the headings but keeps the row and column counts, so both counts
    // are set again afterwards.
    grid->clear();
    grid->setColumnCount(7);
    grid->setRowCount(1);
    for (int c = 0; c < 7; ++c) {
        grid->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromLatin1(headings[c])));
        grid->setColumnWidth(c, ui::twipsToPixels(widths[c]));
    }
    grid->setColumnHidden(0, true);
    // Column 0 is hidden, so the current cell goes to column 1. Having a current row matters:
    // movePatientRow looks at it to see that the one blank row can be filled instead of adding
    // another.
    grid->setCurrentCell(0, 1);
}

// Field n of the result lands in column n + 1, so the server's field order is a contract: the
// second field must be the admission number, the fourth the amount and the fifth the company.
// Column widths are not touched here, so those set by resetPatientGrid stay. An empty result
// leaves no rows at all, which is why LoadPatients tests for it first.
void bindGrid(QTableWidget* grid, const db::Recordset& rs)
{
    grid->clear();
    grid->setColumnCount(rs.fieldCount() + 1);
    grid->setRowCount(int(rs.rows().size()));
    grid->setHorizontalHeaderItem(0, new QTableWidgetItem(QString()));
    for (int c = 0; c < rs.fieldCount(); ++c)
        grid->setHorizontalHeaderItem(c + 1, new QTableWidgetItem(rs.fieldName(c)));
    int row = 0;
    for (const auto& r : rs.rows()) {
        for (int c = 0; c < rs.fieldCount(); ++c) {
            const db::Value& v = r[size_t(c)];
            QString text = v.text();
            // Dates get a fixed format here because a moved row carries only its text; the typed
            // value is gone once the cell is filled.
            if (v.type() == db::VarType::Date)
                text = v.toDate().toString(QStringLiteral("MM/dd/yyyy"));
            grid->setItem(row, c + 1, new QTableWidgetItem(text));
        }
        ++row;
    }
    grid->setColumnHidden(0, true);
    if (row > 0)
        grid->setCurrentCell(0, 1);
}

// item() gives null for a cell that was never filled, as in the blank row of the empty layout, so
// reading through this function is what lets callers test that row without a check of their own.
QString gridText(const QTableWidget* grid, int row, int col)
{
    const QTableWidgetItem* item = grid->item(row, col);
    return item ? item->text() : QString();
}

// Works the same in both directions, since the two lists differ only in which one is passed as
// source. A true result means the source has one data row less, and the move-all loop relies on
// that to come to an end.
bool movePatientRow(QTableWidget* source, QTableWidget* target)
{
    const int row = source->currentRow();
    if (row < 0 || row >= source->rowCount() || gridText(source, row, 2).trimmed().isEmpty())
        return false;
    // With no current row the last row stands in for it. If that row has an admission number, or
    // the target has no rows, a row is added; if it is blank, the last row is filled as it is. An
    // empty layout therefore goes from one blank row to one data row, and the next move makes it
    // two.
    const int targetRow = target->currentRow() < 0 ? target->rowCount() - 1 : target->currentRow();
    if (target->rowCount() == 0 || !gridText(target, targetRow, 2).trimmed().isEmpty())
        target->setRowCount(target->rowCount() + 1);
    const int last = target->rowCount() - 1;
    // Column 0 is left out because it is hidden and holds no data. Only the text is copied, not
    // the alignment of the source cell.
    for (int c = 1; c <= 6; ++c)
        target->setItem(last, c, new QTableWidgetItem(gridText(source, row, c)));
    target->setCurrentCell(last, 1);
    // The last remaining row is blanked rather than removed, so the list keeps a row that a later
    // move can fill. The now empty column 2 also makes the next call return false, which stops a
    // move-all loop.
    if (source->rowCount() == 1) {
        // The source keeps its own headings (the server's names on the offered list).
        for (int c = 1; c < source->columnCount(); ++c)
            source->setItem(0, c, new QTableWidgetItem(QString()));
    } else {
        source->removeRow(row);
        // The row that slid into the gap becomes current, or the new last row when the bottom one
        // was moved. Moving all of A, B, C, D with C current therefore takes C, D, B and then A.
        source->setCurrentCell(std::min(row, source->rowCount() - 1), 1);
    }
    return true;
}

} // namespace companies

frmInvoicing::frmInvoicing() : ui::Form(QStringLiteral("frmInvoicing"))
{
    setWindowTitle(QStringLiteral("Invoicing"));
    auto named = [](QWidget* w, const QString& name) {
        w->setObjectName(name);
        return w;
    };

    auto* fraType = new QGroupBox(QStringLiteral("Trans. Type"), this);
    fraType->setObjectName(QStringLiteral("fraTransType"));
    optCompany = static_cast<QRadioButton*>(named(new QRadioButton(QStringLiteral("Company"), fraType), QStringLiteral("optCompany")));
    optClass = static_cast<QRadioButton*>(named(new QRadioButton(QStringLiteral("Class"), fraType), QStringLiteral("optClass")));
    auto* typeRow = new QHBoxLayout(fraType);
    typeRow->addWidget(optCompany);
    typeRow->addWidget(optClass);

    Label1 = new QLabel(QStringLiteral("Company"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    for (int i = 0; i < 2; ++i)
        txtAccount[i] = patientforms::newBox(this, ui::controlName(QStringLiteral("txtAccount"), i), i == 0 ? 10 : 0);
    txtAccount[1]->setReadOnly(true);
    txtAccount[1]->setFocusPolicy(Qt::ClickFocus);
    cmdFind = new QPushButton(QStringLiteral("..."), this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    // Without a focus policy the button does not pull the keyboard out of the code box when
    // clicked, so the click does not count as leaving the box before the handler below has asked
    // for the browse list.
    cmdFind->setFocusPolicy(Qt::NoFocus);

    auto* fraPatientType = new QGroupBox(QStringLiteral("Patient Type"), this);
    fraPatientType->setObjectName(QStringLiteral("fraPatientType"));
    auto* ptRow = new QHBoxLayout(fraPatientType);
    const QString ptCaptions[3] = {QStringLiteral("In Patient"), QStringLiteral("Out Patient"), QStringLiteral("BOTH")};
    auto* ptGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        optPatientType[i] = new QRadioButton(ptCaptions[i], fraPatientType);
        optPatientType[i]->setObjectName(ui::controlName(QStringLiteral("optPatientType"), i));
        ptGroup->addButton(optPatientType[i]);
        ptRow->addWidget(optPatientType[i]);
    }

    dtpStartDate = new controls::DatePicker(this);
    dtpStartDate->setObjectName(QStringLiteral("dtpStartDate"));
    dtpEndDate = new controls::DatePicker(this);
    dtpEndDate->setObjectName(QStringLiteral("dtpEndDate"));
    for (auto* d : {dtpStartDate, dtpEndDate})
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    chkExcludeDate = new QCheckBox(QStringLiteral("Exclude Date Range"), this);
    chkExcludeDate->setObjectName(QStringLiteral("chkExcludeDate"));

    auto* fraList = new QGroupBox(QStringLiteral("List of Patients"), this);
    fraList->setObjectName(QStringLiteral("fraPatients"));
    auto* fraIncluded = new QGroupBox(QStringLiteral("List of Patients to be Included"), this);
    fraIncluded->setObjectName(QStringLiteral("fraIncluded"));
    grdPatients = new QTableWidget(fraList);
    grdPatients->setObjectName(QStringLiteral("grdPatients"));
    grdIncludedPatients = new QTableWidget(fraIncluded);
    grdIncludedPatients->setObjectName(QStringLiteral("grdIncludedPatients"));
    for (QTableWidget* g : {grdPatients, grdIncludedPatients}) {
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        // Cells must stay read-only: generate() takes the admission numbers and amounts straight
        // from these texts.
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->verticalHeader()->hide();
        g->setMinimumHeight(ui::twipsToPixels(2000));
        companies::resetPatientGrid(g);
    }
    (new QVBoxLayout(fraList))->addWidget(grdPatients);
    (new QVBoxLayout(fraIncluded))->addWidget(grdIncludedPatients);

    const QString moveCaptions[4] = {QStringLiteral("Add >"), QStringLiteral("Add All >>"), QStringLiteral("< Remove"),
                                     QStringLiteral("<< Remove All")};
    auto* moves = new QVBoxLayout;
    for (int i = 0; i < 4; ++i) {
        cmdOptions[i] = new QPushButton(moveCaptions[i], this);
        cmdOptions[i]->setObjectName(ui::controlName(QStringLiteral("cmdOptions"), i));
        moves->addWidget(cmdOptions[i]);
    }
    moves->addStretch();

    cmdSearchPatients = new QPushButton(QStringLiteral("&Search Patients"), this);
    cmdSearchPatients->setObjectName(QStringLiteral("cmdSearchPatients"));
    cmdSave = new QPushButton(QStringLiteral("&Generate Report"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    chkHMOFormat = new QCheckBox(QStringLiteral("Out-Patient Format"), this);
    chkHMOFormat->setObjectName(QStringLiteral("chkHMOFormat"));
    // The widgets that depend on the site are built for all sites and hidden here; formLoad shows
    // those the site uses.
    chkHMOFormat->hide();
    chkDoctor = new QCheckBox(QStringLiteral("Include PF"), this);
    chkDoctor->setObjectName(QStringLiteral("chkDoctor"));
    chkDoctor->hide();

    fraBegBal = new QGroupBox(this);
    fraBegBal->setObjectName(QStringLiteral("fraBegBal"));
    auto* balGrid = new QGridLayout(fraBegBal);
    txtBegBalance = patientforms::newBox(fraBegBal, QStringLiteral("txtBegBalance"), 15);
    dtpBalDate = new controls::DatePicker(fraBegBal);
    dtpBalDate->setObjectName(QStringLiteral("dtpBalDate"));
    dtpBalDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    balGrid->addWidget(new QLabel(QStringLiteral("Beginning Balance"), fraBegBal), 0, 0);
    balGrid->addWidget(txtBegBalance, 0, 1);
    balGrid->addWidget(new QLabel(QStringLiteral("Balance as OF"), fraBegBal), 1, 0);
    balGrid->addWidget(dtpBalDate, 1, 1);
    fraBegBal->hide();
    fraRemarks = new QGroupBox(this);
    fraRemarks->setObjectName(QStringLiteral("fraRemarks"));
    auto* remarksRow = new QHBoxLayout(fraRemarks);
    txtRemarks = patientforms::newBox(fraRemarks, QStringLiteral("txtRemarks"), 255);
    remarksRow->addWidget(new QLabel(QStringLiteral("REMARKS:"), fraRemarks));
    remarksRow->addWidget(txtRemarks);
    fraRemarks->hide();

    auto* top = new QGridLayout;
    top->addWidget(fraType, 0, 0, 2, 1);
    top->addWidget(Label1, 0, 1);
    top->addWidget(txtAccount[0], 0, 2);
    top->addWidget(cmdFind, 0, 3);
    top->addWidget(txtAccount[1], 0, 4, 1, 3);
    top->addWidget(fraPatientType, 1, 1, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("Report PD"), this), 1, 4);
    auto* period = new QHBoxLayout;
    period->addWidget(dtpStartDate);
    period->addWidget(new QLabel(QStringLiteral("to"), this));
    period->addWidget(dtpEndDate);
    period->addWidget(chkExcludeDate);
    top->addLayout(period, 1, 5, 1, 2);

    auto* lists = new QHBoxLayout;
    lists->addWidget(fraList, 1);
    lists->addLayout(moves);
    lists->addWidget(fraIncluded, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkHMOFormat);
    bottom->addWidget(chkDoctor);
    bottom->addWidget(fraBegBal);
    bottom->addWidget(fraRemarks, 1);
    bottom->addStretch();
    bottom->addWidget(cmdSearchPatients);
    bottom->addWidget(cmdSave);
    bottom->addWidget(cmdClose);

    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addLayout(lists, 1);
    page->addLayout(bottom);

    // Switching a radio button emits toggled twice, once for the button going off and once for the
    // one coming on. Testing for on makes the handler run a single time per change.
    connect(optCompany, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            scopeChanged();
    });
    connect(optClass, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            scopeChanged();
    });
    for (int i = 0; i < 3; ++i)
        connect(optPatientType[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                patientTypeChanged();
        });
    // The out-patient format cannot be combined with BOTH. The choice is disabled while the box is
    // ticked, and if it was already selected the type moves to Out Patient, which updates
    // PatientType through its own toggled signal. An In Patient choice is left alone.
    connect(chkHMOFormat, &QCheckBox::toggled, this, [this](bool on) {
        optPatientType[2]->setEnabled(!on);
        if (on && optPatientType[2]->isChecked())
            optPatientType[1]->setChecked(true);
    });
    new ui::LeaveCheck(txtAccount[0], [this] { return checkCode(); }, {cmdClose});
    // The flag has to be set before checkCode, which reads and clears it. The focus is put in the
    // code box first so that focusNextChild moves on from there; when the check fails the cursor
    // stays in the box.
    connect(cmdFind, &QPushButton::clicked, this, [this] {
        ModVELK::BrowseRequested = true;
        txtAccount[0]->setFocus();
        if (checkCode())
            focusNextChild();
    });
    // Both lists are emptied before the query, so a new search also discards the patients already
    // included; rows of an earlier code or period never mix with the new ones.
    connect(cmdSearchPatients, &QPushButton::clicked, this, [this] {
        companies::resetPatientGrid(grdPatients);
        companies::resetPatientGrid(grdIncludedPatients);
        LoadPatients();
        // The patients found are no work of the clerk's yet: which are included is.
        m_loaded.take(*this);
    });
    // Calls the single move until it reports that no data row is current. Each successful move
    // removes or blanks one source row, so the loop ends.
    auto moveAll = [](QTableWidget* from, QTableWidget* to) {
        while (companies::movePatientRow(from, to)) {
        }
    };
    connectArray<QPushButton>(QStringLiteral("cmdOptions"), &QPushButton::clicked, [this, moveAll](int index) {
        switch (index) {
        case 0: companies::movePatientRow(grdPatients, grdIncludedPatients); break;
        case 1: moveAll(grdPatients, grdIncludedPatients); break;
        case 2: companies::movePatientRow(grdIncludedPatients, grdPatients); break;
        default: moveAll(grdIncludedPatients, grdPatients); break;
        }
    });
    connect(grdPatients, &QTableWidget::cellDoubleClicked, this,
            [this] { companies::movePatientRow(grdPatients, grdIncludedPatients); });
    connect(grdIncludedPatients, &QTableWidget::cellDoubleClicked, this,
            [this] { companies::movePatientRow(grdIncludedPatients, grdPatients); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { generate(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        // Escape and the close box press Close too: patients chosen for a transmittal are not
        // lost without a question.
        if (m_loaded.mayLeave(*this, windowTitle()))
            unload();
    });
    new ui::KeyPreview(this);
}

// Checking a button runs its handler only if it was not checked before, so PatientType is set
// directly and does not depend on the signal. The site settings come after the scope, because
// scopeChanged also sets the visibility of the out-patient format box.
void frmInvoicing::formLoad()
{
    PatientType = QStringLiteral("I");
    optCompany->setChecked(true);
    optPatientType[0]->setChecked(true);
    const QDate today = patientforms::today();
    // The period runs from the first of the current month to today: on 17 March it is 03/01 to
    // 03/17.
    dtpStartDate->setDate(QDate(today.year(), today.month(), 1));
    dtpEndDate->setDate(today);
    dtpBalDate->setDate(ui::now().date());
    const companies::TransmittalSite& site = companies::transmittalSite(ModVELK::HospitalInfo.ClientName);
    chkHMOFormat->setVisible(site.hmoFormat);
    fraBegBal->setVisible(site.begBalance);
    chkDoctor->setVisible(site.includePF);
    fraRemarks->setVisible(site.remarks);
    // For these sites In Patient and Out Patient are the only types offered, and the search starts
    // with the date range excluded.
    if (site.twoSeries) {
        optPatientType[2]->hide();
        chkExcludeDate->setChecked(true);
    }
    // The user starts with the code: the keyboard is there when the window opens.
    txtAccount[0]->setFocus();
    m_loaded.take(*this);
}

// A company code means nothing as a class code and the other way round, so both boxes are emptied
// when the scope changes. The out-patient format is offered for companies only, and only where the
// site has it.
void frmInvoicing::scopeChanged()
{
    txtAccount[0]->clear();
    txtAccount[1]->clear();
    Label1->setText(optClass->isChecked() ? QStringLiteral("Class") : QStringLiteral("Company"));
    if (companies::transmittalSite(ModVELK::HospitalInfo.ClientName).hmoFormat)
        chkHMOFormat->setVisible(optCompany->isChecked());
}

// The letter is sent to the server by the search and handed to the generation, so both use the
// same type. "A" stands for BOTH.
void frmInvoicing::patientTypeChanged()
{
    if (optPatientType[2]->isChecked())
        PatientType = QStringLiteral("A");
    else
        PatientType = optPatientType[0]->isChecked() ? QStringLiteral("I") : QStringLiteral("O");
}

// Returns whether the code box may be left. A numeric code is accepted even if the lookup gives no
// name; other text, or a browse request, goes to the search, whose answer decides.
bool frmInvoicing::checkCode()
{
    const bool browse = ModVELK::BrowseRequested;
    // Cleared at once, so that one click on the find button gives one browse and the next ordinary
    // check of the box is not taken for another.
    ModVELK::BrowseRequested = false;
    const QString text = txtAccount[0]->text();
    const bool businessClass = optClass->isChecked();
    if (!browse && db::isNumeric(text)) {
        // Taken as typed, but with its own name: an earlier code's name must not stay beside it.
        txtAccount[1]->setText(companies::nameOfCode(invoicingConnection(), text, businessClass));
        return true;
    }
    return app::searchAccountCode(businessClass ? app::CodeKind::BusinessClass : app::CodeKind::Company,
                                        txtAccount[0], txtAccount[1]);
}

void frmInvoicing::LoadPatients()
{
    const bool byClass = optClass->isChecked();
    const QString code = txtAccount[0]->text();
    const QString from = dtpStartDate->date().toString(QStringLiteral("MM/dd/yyyy"));
    const QString to = dtpEndDate->date().toString(QStringLiteral("MM/dd/yyyy"));
    const QString flag = chkExcludeDate->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // The code goes into the first argument for a company and into the fifth for a class, with the
    // other one sent empty. The dates are sent even when the range is excluded; the last argument,
    // "1", tells the procedure so.
    const QString statement = QStringLiteral("Billing..sp_VELK_LoadPatientsPerAccountNum_New ")
        + db::quoted(byClass ? QString() : code) + QStringLiteral(", ") + db::quoted(PatientType) + QStringLiteral(", ")
        + db::quoted(from) + QStringLiteral(", ") + db::quoted(to) + QStringLiteral(", ") + db::quoted(byClass ? code : QString())
        + QStringLiteral(", ") + db::quoted(flag);
    db::Recordset rs;
    try {
        rs = invoicingConnection().open(statement);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The patients could not be read."), e, QString(), u"companies");
        return;
    }
    // With no patients found the list returns to its blank row and is disabled until a later
    // search finds some.
    if (rs.eof()) {
        companies::resetPatientGrid(grdPatients);
        grdPatients->setEnabled(false);
        return;
    }
    // Must come before setFocus below, because a disabled widget cannot take the keyboard.
    grdPatients->setEnabled(true);
    companies::bindGrid(grdPatients, rs);
    const QLocale locale;
    grdPatients->setUpdatesEnabled(false);
    // The amount is parsed from the plain text bindGrid wrote and rewritten in the workstation's
    // number format. generate() has to read it back with the same locale, so the two places must
    // change together. Repainting is held off while the rows change.
    for (int r = 0; r < grdPatients->rowCount(); ++r)
        if (QTableWidgetItem* item = grdPatients->item(r, 4)) {
            item->setText(controls::gridAmount(db::Value(item->text()).toCurrency(), locale));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    grdPatients->setUpdatesEnabled(true);
    grdPatients->setFocus();
}

// Runs in a fixed order: collect the entries, stop on a refusal, save the transmittal, load its
// report, clear the window, then show the report. Nothing is written before the refusal test has
// passed.
void frmInvoicing::generate()
{
    companies::TransmittalGeneration g;
    g.classMode = optClass->isChecked();
    g.code = txtAccount[0]->text();
    g.name = txtAccount[1]->text();
    g.inPatient = optPatientType[0]->isChecked();
    g.patientType = PatientType;
    const QLocale locale;
    for (int r = 0; r < grdIncludedPatients->rowCount(); ++r) {
        const QString idnum = companies::gridText(grdIncludedPatients, r, 2);
        // The blank row of the empty layout is skipped here, so an untouched list gives no
        // patients rather than one empty one.
        if (idnum.trimmed().isEmpty())
            continue;
        // The list shows the workstation's number format; the generation reads plain numbers.
        const std::optional<db::Currency> amount = controls::readGridAmount(companies::gridText(grdIncludedPatients, r, 4), locale);
        // An amount that cannot be read in the workstation's format is passed on as the text
        // shown.
        g.patients.push_back({idnum, amount ? amount->twoDecimals() : companies::gridText(grdIncludedPatients, r, 4),
                              companies::gridText(grdIncludedPatients, r, 5)});
    }
    // The balance counts only where its frame is shown; elsewhere an empty text is passed,
    // whatever the box holds.
    g.begBalance = fraBegBal->isVisible() ? txtBegBalance->text() : QString();
    g.balanceDate = dtpBalDate->date();
    g.remarks = txtRemarks->text();
    g.includePF = chkDoctor->isChecked();
    g.hmoFormat = chkHMOFormat->isChecked();
    g.today = ui::now().date();
    g.userName = ModVELK::CurrentUser->employeename();
    g.userCode = ModVELK::EmployeeCode;
    g.hospitalAddress = ModVELK::HospitalInfo.Address1;
    // An empty text means nothing stands in the way. Otherwise the field to correct is worked out
    // again from the entries: no code sends the cursor to the code box, a code without patients to
    // the offered list, and any other refusal to the beginning balance.
    const QString refused = g.refusal();
    if (!refused.isEmpty()) {
        ui::msgBox(refused, ui::Exclamation);
        (g.code.trimmed().isEmpty() ? static_cast<QWidget*>(txtAccount[0])
         : g.patients.empty()       ? static_cast<QWidget*>(grdPatients)
                                    : static_cast<QWidget*>(txtBegBalance))
            ->setFocus();
        return;
    }
    const companies::TransmittalSite& site = companies::transmittalSite(ModVELK::HospitalInfo.ClientName);
    // Declared outside the try block because the handler reads the number. It is filled only once
    // generate() has returned, so an empty number means the generation itself failed, and a filled
    // one means the report did. The path is needed later for the export offer.
    companies::TransmittalGeneration::Result result;
    QString path;
    try {
        // Lives only as long as the try block and is destroyed before the handler runs, so an
        // error message appears after the busy pointer has ended.
        ui::BusyPointer busy(this);
        result = g.generate(invoicingConnection(), site);
        path = ModVELK::ReportFile(result.reportFile);
        ModVELK::LoadReport(path, result.values);
    } catch (const db::Error& e) {
        // A failed generation wrote nothing and used no number; a report that fails after the
        // commit leaves the transmittal saved, to be reprinted.
        app::reportDatabaseError(result.number.isEmpty()
                                     ? QStringLiteral("The invoice could not be generated; nothing was saved.")
                                     : QStringLiteral("Invoice # %1 was saved, but its report could not be opened.").arg(result.number),
                                 e, QString(), u"companies");
        // Once a number exists the patients are already billed, so the lists are cleared to keep a
        // second click from generating them again. After a failed generation they stay, ready for
        // another try.
        if (!result.number.isEmpty())
            resetAfterGeneration();
        return;
    }
    // Done before the report is shown: the transmittal is saved by now, and a failure to display
    // it must not leave its patients in the lists.
    resetAfterGeneration();
    try {
        if (site.exportOffer)
            app::OfferReportExport(path);
        ModVELK::ShowReport(false, QStringLiteral("Billing Statement"), false, true);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The billing statement could not be shown."), e, QString(), u"companies");
    }
}

// Clears what belonged to the finished transmittal; the scope, the patient type and the period
// stay for the next one. The snapshot is taken last, so the cleared window counts as unchanged and
// Close does not ask.
void frmInvoicing::resetAfterGeneration()
{
    companies::resetPatientGrid(grdPatients);
    grdPatients->setEnabled(false);
    companies::resetPatientGrid(grdIncludedPatients);
    txtAccount[1]->clear();
    txtAccount[0]->clear();
    if (txtAccount[0]->isEnabled())
        txtAccount[0]->setFocus();
    if (fraRemarks->isVisible())
        txtRemarks->clear();
    m_loaded.take(*this);
}

namespace companies {

void OpenInvoicing(const QString& patientType)
{
    auto& f = ui::form<frmInvoicing>();
    if (!patientType.isEmpty())
        f.PatientType = patientType;
    f.showModal();
}

} // namespace companies

namespace {
// Built during static initialisation, when no widget may exist yet because Qt needs its
// application object first. The entry is therefore given a function that makes the window, not the
// window itself.
const ui::CatalogEntry frmInvoicingEntry(QStringLiteral("frmInvoicing"), [] { return std::make_unique<frmInvoicing>(); });
} // namespace
