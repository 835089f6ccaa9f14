#include "patients/searcher.h"
#include "app/database_error.h"
#include "platform/ui/window_catalog.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "app/modvelk.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/value.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/twips.h"
#include "platform/ui/workstation.h"
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace patients {

namespace {

const char* const kSearcherHint = "Enter the Name (Last, First, Middle), Admission No. OR Hospital No. (prefixed by an H)";

struct Column {
    const char* caption;
    int twips;
    const char* field;
    const char* widest; // what the column must show whole in this toolkit's font
};
const Column kAdmissionColumns[] = {
    {"Hosp #", 1000, "HospNum", "00000000"},
    {"Adm #", 1000, "IDNum", "P0000000"},
    {"Last Name", 1550, "LastName", "MMMMMMMMMM"},
    {"First Name", 1550, "FirstName", "MMMMMMMMMM"},
    {"Middle Name", 1550, "MiddleName", "MMMMMMMMMM"},
    {"Adm Date", 1200, "AdmDate", "12/28/2026 10:28:28 PM"},
    {"Disc. Date", 1200, "dcrDate", "12/28/2026 10:28:28 PM"},
    {"Billing Date", 1200, "BillingDate", "12/28/2026 10:28:28 PM"},
    {"Acct #", 1000, "AccountNum", "00000000"},
};
const Column kMasterColumns[] = {
    {"Hosp #", 1000, "HospNum", "00000000"},         {"Last Name", 1800, "LastName", "MMMMMMMMMMMM"},
    {"First Name", 1800, "FirstName", "MMMMMMMMMMMM"}, {"Middle Name", 1800, "MiddleName", "MMMMMMMMMMMM"},
    {"Birth Date", 1200, "BirthDate", "12/28/2026"},  {"Acct #", 1000, "AccountNum", "00000000"},
};

// The designed width, or what the column's longest value needs in this font when that is more.
int columnWidth(const QWidget& list, const Column& c)
{
    // The first column also carries the row's icon.
    const int icon = qstrcmp(c.caption, "Hosp #") == 0 ? 22 : 0;
    return std::max(ui::twipsToPixels(c.twips), list.fontMetrics().horizontalAdvance(QLatin1String(c.widest)) + 16 + icon);
}


QGroupBox* searcherFrame(const QString& name, const QString& title, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    box->setStyleSheet(QStringLiteral("QGroupBox#%1::title { color: #c00000; }").arg(name));
    return box;
}

} // namespace

SearchValues searchValues(const QString& kind, const QString& text)
{
    SearchValues v;
    if (kind == QLatin1String("Last Name")) {
        v.lastName = text;
    } else if (kind == QLatin1String("Hospital #")) {
        v.hospNum = text;
    } else if (kind == QLatin1String("Admission #")) {
        v.admissionNumber = text;
    } else {
        const QString t = text.trimmed().toUpper();
        if (db::isNumeric(t)) {
            v.admissionNumber = t;
        } else if (t.startsWith(QLatin1Char('H'))) {
            if (db::isNumeric(t.mid(1)))
                v.hospNum = t.mid(1);
            else
                v.lastName = t;
        } else if (t.endsWith(QLatin1Char('B'))) {
            if (db::isNumeric(t.left(t.size() - 1)))
                v.admissionNumber = t;
            else
                v.lastName = t;
        } else {
            v.lastName = t;
        }
    }
    return v;
}

QString searchStatement(int mode, const SearchValues& values)
{
    QString procedure;
    switch (mode) {
    case MasterFile: procedure = QStringLiteral("Billing..sp_VELK_LoadMasterFile "); break;
    case InPatient: procedure = QStringLiteral("Billing..sp_VELK_LoadInPatients "); break;
    case OutPatient: procedure = QStringLiteral("Billing..sp_VELK_LoadOutPatients "); break;
    default: procedure = QStringLiteral("Billing..sp_VELK_LoadAllAdmissions "); break;
    }
    return procedure + db::quoted(values.lastName.trimmed()) + QLatin1Char(',') + db::quoted(values.hospNum.trimmed()) +
           QLatin1Char(',') + db::quoted(values.admissionNumber.trimmed());
}

frmSearcher::frmSearcher() : ui::Form(QStringLiteral("frmSearcher"))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->setSpacing(2);

    // The top strip: search kind, text, button, and the progress bar under the text.
    topStrip = new QWidget(this);
    topStrip->setObjectName(QStringLiteral("picSearch"));
    auto* strip = new QGridLayout(topStrip);
    strip->setContentsMargins(0, 4, 0, 0);
    strip->setVerticalSpacing(1);
    auto* label = new QLabel(QStringLiteral("Search By:"), topStrip);
    label->setObjectName(QStringLiteral("lblSearchBy"));
    cboSearch = new QComboBox(topStrip);
    cboSearch->setObjectName(QStringLiteral("cboSearch"));
    cboSearch->setMinimumWidth(ui::twipsToPixels(1320));
    txtSearch = new QLineEdit(QLatin1String(kSearcherHint), topStrip);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setMinimumWidth(ui::twipsToPixels(4000));
    txtSearch->installEventFilter(this);
    cmdFind = new QPushButton(QStringLiteral("Search"), topStrip);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    pbProgress = new QProgressBar(topStrip);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setTextVisible(false);
    pbProgress->setFixedHeight(ui::twipsToPixels(195));
    pbProgress->setVisible(false);
    strip->addWidget(label, 0, 0);
    strip->addWidget(cboSearch, 0, 1);
    strip->addWidget(txtSearch, 0, 2);
    strip->addWidget(cmdFind, 0, 3);
    strip->addWidget(pbProgress, 1, 2);
    strip->setColumnStretch(2, 1);
    layout->addWidget(topStrip);

    // The hidden panel of the three category boxes, and the splitter beside it.
    auto* body = new QHBoxLayout;
    picCategory = new QWidget(this);
    picCategory->setObjectName(QStringLiteral("picCategory"));
    auto* category = new QVBoxLayout(picCategory);
    const char* const kCategoryLabels[] = {"Enter Lastname", "Enter Hospital Number", "Enter Admission Number :"};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QLatin1String(kCategoryLabels[i]), picCategory);
        l->setObjectName(ui::controlName(QStringLiteral("lblSearchCategory"), i));
        auto* box = new QLineEdit(picCategory);
        box->setObjectName(ui::controlName(QStringLiteral("txtSearchCategory"), i));
        connect(box, &QLineEdit::returnPressed, this, [this] { categorySearch(); });
        category->addWidget(l);
        category->addWidget(box);
    }
    auto* categoryButton = new QPushButton(QStringLiteral("&Search"), picCategory);
    categoryButton->setObjectName(QStringLiteral("cmdSearchCategory"));
    connect(categoryButton, &QPushButton::clicked, this, [this] { categorySearch(); });
    category->addWidget(categoryButton);
    category->addStretch();
    picCategory->setVisible(false);
    body->addWidget(picCategory);
    picSplitter = new QWidget(this);
    picSplitter->setObjectName(QStringLiteral("picSplitter"));
    picSplitter->setVisible(false);
    picSplitter->setFixedWidth(ui::twipsToPixels(60));
    picSplitter->setCursor(Qt::SplitHCursor);
    picSplitter->installEventFilter(this);
    body->addWidget(picSplitter);

    // The list frame: the list, the legend and the filter.
    fraList = new QFrame(this);
    fraList->setObjectName(QStringLiteral("fraList"));
    auto* listLayout = new QVBoxLayout(fraList);
    listLayout->setContentsMargins(0, 0, 0, 0);
    lvwLookUp = new QTreeWidget(fraList);
    lvwLookUp->setObjectName(QStringLiteral("lvwLookUp"));
    lvwLookUp->setRootIsDecorated(false);
    lvwLookUp->setUniformRowHeights(true);
    lvwLookUp->setAllColumnsShowFocus(true);
    lvwLookUp->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwLookUp->setContextMenuPolicy(Qt::CustomContextMenu);
    lvwLookUp->header()->setSectionsClickable(true);
    lvwLookUp->header()->setSortIndicatorShown(false);
    lvwLookUp->installEventFilter(this);
    listLayout->addWidget(lvwLookUp, 1);

    auto* under = new QHBoxLayout;
    QGroupBox* legend = searcherFrame(QStringLiteral("frameLegend"), QStringLiteral("Legend"), fraList);
    auto* legendLayout = new QHBoxLayout(legend);
    for (const char* key : {"In", "Out"}) {
        auto* icon = new QLabel(legend);
        icon->setObjectName(QStringLiteral("imgLegend") + QLatin1String(key));
        icon->setPixmap(listIcon(QLatin1String(key)).pixmap(16, 16));
        auto* caption = new QLabel(qstrcmp(key, "In") == 0 ? QStringLiteral("In Patient") : QStringLiteral("Out Patient"), legend);
        caption->setObjectName(QStringLiteral("lblLegend") + QLatin1String(key));
        legendLayout->addWidget(icon);
        legendLayout->addWidget(caption);
    }
    under->addWidget(legend);
    under->addStretch();
    fraFilter = searcherFrame(QStringLiteral("fraFilter"), QStringLiteral("Filter"), fraList);
    auto* filterLayout = new QHBoxLayout(fraFilter);
    const char* const kModes[] = {"Master File", "In Patient", "Out Patient", "Both"};
    for (int i = 0; i < 4; ++i) {
        auto* option = new QRadioButton(QLatin1String(kModes[i]), i == 0 ? this : static_cast<QWidget*>(fraFilter));
        option->setObjectName(ui::controlName(QStringLiteral("optPatientType"), i));
        if (i == 0) {
            option->setVisible(false);        // outside its frame and never shown
            option->setAutoExclusive(false); // alone where it stands: setMode clears it
        }
        else
            filterLayout->addWidget(option);
        connect(option, &QRadioButton::clicked, this, [this, i] { setMode(i); });
    }
    under->addWidget(fraFilter);
    listLayout->addLayout(under);
    body->addWidget(fraList, 1);
    layout->addLayout(body, 1);

    // Every key passes the pane first: no apostrophe, everything upper-cased. Enter and Escape
    // keep their own meaning here.
    new ui::KeyPreview(this, {.upperCase = true, .enterMovesNext = false, .escapeCloses = false});

    connect(cmdFind, &QPushButton::clicked, this, [this] { Search(); });
    connect(txtSearch, &QLineEdit::returnPressed, this, [this] {
        if (!txtSearch->text().trimmed().isEmpty())
            Search();
    });
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { cmdFind->setEnabled(true); });
    connect(lvwLookUp, &QTreeWidget::itemDoubleClicked, this, [this] { openSelected(); });
    connect(lvwLookUp->header(), &QHeaderView::sectionClicked, this, [this](int section) { HeaderClick(section + 1); });
    connect(lvwLookUp, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (QMenu* menu = contextMenu())
            menu->popup(lvwLookUp->viewport()->mapToGlobal(at));
    });
}

bool frmSearcher::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtSearch && event->type() == QEvent::FocusIn) {
        // The hint or the last search is replaced by typing.
        QTimer::singleShot(0, txtSearch, [box = txtSearch] { box->selectAll(); });
    } else if (watched == picSplitter && event->type() == QEvent::MouseButtonPress) {
        // The splitter lies beneath the list frame, out of the user's reach; dragging it moves
        // a grey bar, and releasing lays the pane out for the bar's place.
        if (!m_splitBar) {
            m_splitBar = new QWidget(this);
            m_splitBar->setObjectName(QStringLiteral("picSplitBar"));
            m_splitBar->setStyleSheet(QStringLiteral("background: #808080;"));
        }
        m_splitBar->setGeometry(picSplitter->x(), picSplitter->y(), std::max(1, picSplitter->width() / 2),
                                std::max(1, picSplitter->height() - ui::twipsToPixels(20)));
        m_splitBar->show();
        m_splitBar->raise();
    } else if (watched == picSplitter && event->type() == QEvent::MouseMove && m_splitBar && m_splitBar->isVisible()) {
        const int x = mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()).x();
        const int margin = ui::twipsToPixels(500);
        m_splitBar->move(std::clamp(x, margin, std::max(margin, width() - margin)), m_splitBar->y());
    } else if (watched == picSplitter && event->type() == QEvent::MouseButtonRelease && m_splitBar) {
        m_splitBar->hide();
        float x = float(m_splitBar->x() * 15);
        SizeControls(x);
    } else if (watched == lvwLookUp && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openSelected();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

bool frmSearcher::event(QEvent* e)
{
    if (!isWindow() && e->type() == QEvent::WindowActivate)
        return QWidget::event(e);
    return ui::Form::event(e);
}

void frmSearcher::showEvent(QShowEvent* e)
{
    if (isWindow()) {
        ui::Form::showEvent(e);
        return;
    }
    QWidget::showEvent(e);
    if (state() == State::Built)
        load();
}

void frmSearcher::formLoad()
{
    cboSearch->clear();
    cboSearch->addItems({QStringLiteral("Advanced"), QStringLiteral("Last Name"), QStringLiteral("Hospital #"),
                         QStringLiteral("Admission #")});
    cboSearch->setCurrentIndex(0);
    control<QRadioButton>(QStringLiteral("optPatientType"), Both)->setChecked(true);
    // The list takes the height the screen leaves.
    if (QScreen* screen = this->screen())
        fraList->setMinimumHeight(std::max(200, screen->availableGeometry().height() - ui::twipsToPixels(615 + 2150)));
    ActivateMenus();
    setColumns(false);
    lvwLookUp->setEnabled(false);
    setWindowTitle(FormType);
}

void frmSearcher::formActivate()
{
    if (txtSearch->isVisible() && txtSearch->isEnabled())
        txtSearch->setFocus();
}

int frmSearcher::mode() const
{
    for (int i = 0; i < 4; ++i)
        if (findChild<QRadioButton*>(ui::controlName(QStringLiteral("optPatientType"), i))->isChecked())
            return i;
    return Both;
}

void frmSearcher::setColumns(bool masterFile)
{
    lvwLookUp->clear();
    QStringList captions;
    QTreeWidgetItem* header = new QTreeWidgetItem;
    const Column* columns = masterFile ? kMasterColumns : kAdmissionColumns;
    const int count = masterFile ? int(std::size(kMasterColumns)) : int(std::size(kAdmissionColumns));
    for (int c = 0; c < count; ++c)
        header->setText(c, QLatin1String(columns[c].caption));
    lvwLookUp->setColumnCount(count);
    lvwLookUp->setHeaderItem(header); // a fresh header: no arrows
    for (int c = 0; c < count; ++c)
        lvwLookUp->setColumnWidth(c, columnWidth(*lvwLookUp, columns[c]));
}

void frmSearcher::fill(const db::Recordset& rs, bool masterFile)
{
    const Column* columns = masterFile ? kMasterColumns : kAdmissionColumns;
    const int count = masterFile ? int(std::size(kMasterColumns)) : int(std::size(kAdmissionColumns));
    std::vector<int> fields(count);
    for (int c = 0; c < count; ++c)
        fields[c] = rs.fieldIndex(QLatin1String(columns[c].field));
    const int type = rs.fieldIndex(QStringLiteral("PatientType"));
    const QIcon in = listIcon(QStringLiteral("In")), out = listIcon(QStringLiteral("Out"));

    pbProgress->setMaximum(int(rs.rows().size()));
    pbProgress->setValue(0);
    pbProgress->setVisible(true);
    QList<QTreeWidgetItem*> items;
    items.reserve(int(rs.rows().size()));
    int loaded = 0;
    for (const auto& row : rs.rows()) {
        pbProgress->setValue(++loaded);
        if ((loaded & 255) == 0 && pbProgress->isVisible())
            pbProgress->repaint(); // shown as it grows, without letting other events in
        auto* item = new ListItem;
        for (int c = 0; c < count; ++c)
            if (fields[c] >= 0)
                item->setText(c, listText(row[fields[c]]));
        if (!masterFile)
            item->setIcon(0, type >= 0 && listText(row[type]) == QLatin1String("IN") ? in : out);
        items.append(item);
    }
    lvwLookUp->addTopLevelItems(items);
    m_sort.sortAfterSearch(*lvwLookUp, 1);
}

void frmSearcher::Search()
{
    ModVELK::SelectedHospNum.clear();
    ModVELK::SelectedAdmissionNumber.clear();
    SearchWith(searchValues(cboSearch->currentText(), txtSearch->text()));
}

void frmSearcher::SearchWith(const SearchValues& values)
{
    if (values.empty()) {
        ui::msgBox(QStringLiteral("Please enter Patient's Last Name, Admission Number or Hospital Number!"), ui::Information);
        if (txtSearch->isVisible())
            txtSearch->setFocus();
        return;
    }
    const bool masterFile = mode() == MasterFile;
    bool found = false;
    try {
        ui::BusyPointer busy;
        lvwLookUp->setEnabled(true);
        db::Recordset rs = ModVELK::CurrentUser->SQLCONNECTION()->open(searchStatement(mode(), values),
                                                                       db::CursorType::Dynamic, db::LockType::Optimistic);
        setColumns(masterFile);
        if (rs.eof()) {
            lvwLookUp->clear();
            lvwLookUp->setEnabled(false);
        } else {
            lvwLookUp->setEnabled(true);
            fill(rs, masterFile);
            if (lvwLookUp->isVisible())
                lvwLookUp->setFocus();
            lvwLookUp->setEnabled(true);
            found = true;
        }
        pbProgress->setVisible(false);
        rs.close();
    } catch (const db::Error& e) {
        // The list stays as a failed search leaves it: not to be selected from.
        pbProgress->setVisible(false);
        lvwLookUp->clear();
        lvwLookUp->setEnabled(false);
        app::reportDatabaseError(QStringLiteral("The patients could not be searched."), e, QStringLiteral("Patient Search"), u"patients");
        return;
    }
    if (!found) {
        ui::msgBox(QStringLiteral("No patient match was found."), ui::OKOnly, QStringLiteral("Patient Search"));
        return;
    }
    if (lvwLookUp->isEnabled() && isEnabled() && isVisible())
        lvwLookUp->setFocus();
    if (lvwLookUp->topLevelItemCount() == 1) {
        lvwLookUp->setCurrentItem(lvwLookUp->topLevelItem(0));
        // A single hit opens its ledger at once, once there is a ledger to open.
        if (!masterFile && app::commands::has(QStringLiteral("OpenSelectedLedger")))
            openSelected();
    } else if (lvwLookUp->topLevelItemCount() > 0) {
        lvwLookUp->setCurrentItem(lvwLookUp->topLevelItem(0));
    }
}

void frmSearcher::categorySearch()
{
    ModVELK::SelectedHospNum.clear();
    ModVELK::SelectedAdmissionNumber.clear();
    SearchValues v;
    v.lastName = control<QLineEdit>(QStringLiteral("txtSearchCategory"), 0)->text();
    v.hospNum = control<QLineEdit>(QStringLiteral("txtSearchCategory"), 1)->text();
    v.admissionNumber = control<QLineEdit>(QStringLiteral("txtSearchCategory"), 2)->text();
    SearchWith(v);
}

void frmSearcher::setMode(int index)
{
    control<QRadioButton>(QStringLiteral("optPatientType"), index)->setChecked(true);
    if (index != MasterFile)
        control<QRadioButton>(QStringLiteral("optPatientType"), MasterFile)->setChecked(false);
    ModVELK::SelectedHospNum.clear();
    ModVELK::SelectedAdmissionNumber.clear();
    SearchValues v;
    bool anyText = false;
    for (int i = 0; i < 3; ++i)
        anyText = anyText || !control<QLineEdit>(QStringLiteral("txtSearchCategory"), i)->text().isEmpty();
    if (!txtSearch->text().isEmpty()) {
        v = searchValues(cboSearch->currentText(), txtSearch->text());
        anyText = true;
    } else {
        v.lastName = control<QLineEdit>(QStringLiteral("txtSearchCategory"), 0)->text();
        v.hospNum = control<QLineEdit>(QStringLiteral("txtSearchCategory"), 1)->text();
        v.admissionNumber = control<QLineEdit>(QStringLiteral("txtSearchCategory"), 2)->text();
    }
    if (anyText)
        SearchWith(v);
    ActivateMenus();
}

void frmSearcher::HeaderClick(int position) { m_sort.click(*lvwLookUp, position); }

void frmSearcher::openSelected()
{
    if (mode() == MasterFile)
        return;
    if (auto* main = ui::loadedForm<app::frmMain>())
        main->runCommand(QStringLiteral("OpenSelectedLedger"));
    else
        app::commands::run(QStringLiteral("OpenSelectedLedger"));
}

ModVELK::DockedListRow frmSearcher::selectedRow() const
{
    ModVELK::DockedListRow row;
    row.listEnabled = lvwLookUp->isEnabled();
    row.masterFile = mode() == MasterFile;
    const QList<QTreeWidgetItem*> selected = lvwLookUp->selectedItems();
    QTreeWidgetItem* item = selected.isEmpty() ? nullptr : selected.front();
    row.hasSelectedRow = item != nullptr;
    if (item) {
        row.hospNum = item->text(0);
        if (!row.masterFile) {
            row.admissionNumber = item->text(1);
            row.dischargeDate = item->text(6);
            row.accountNum = item->text(8);
        }
    }
    return row;
}

QMenu* frmSearcher::contextMenu() const
{
    auto* main = ui::loadedForm<app::frmMain>();
    if (!main)
        return nullptr;
    QAction* menu = main->menuItem(mode() == MasterFile ? QStringLiteral("mnuMasterFile") : QStringLiteral("mnuConfinement"));
    return menu ? menu->menu() : nullptr;
}

void frmSearcher::ActivateMenus()
{
    auto* main = ui::loadedForm<app::frmMain>();
    if (!main)
        return;
    const bool m = mode() == MasterFile;
    auto set = [](QAction* a, bool enabled) {
        if (a)
            a->setEnabled(enabled);
    };
    set(main->toolbarButton(10), !m); // UpdateAccount
    set(main->toolbarButton(11), !m); // Zoning
    set(main->toolbarButton(12), !m); // PxLedger
    set(main->toolbarMenuItem(QStringLiteral("PatientProfileSelect")), m);
    set(main->toolbarMenuItem(QStringLiteral("ManualPostingSelect")), !m);
    set(main->toolbarButton(5), m);  // ConsolidatedAR
    set(main->toolbarButton(13), !m); // CIFile
    set(main->menuItem(QStringLiteral("mnuUpdateOfAccountNumber")), !m);
    set(main->menuItem(QStringLiteral("mnuPatientsLedger")), !m);
    set(main->menuItem(QStringLiteral("mnuCompanyProfileSelect")), m);
    set(main->menuItem(QStringLiteral("mnuManualPostingSelect")), !m);
    set(main->menuItem(QStringLiteral("mnuConsolidatedPatientsAR")), m);
}

void frmSearcher::SizeControls(float& x)
{
    const float paneWidth = float(width()) * 15; // twips
    const float left = 750, right = paneWidth - 750;
    x = std::max(left, std::min(x, std::max(left, right)));
    const int px = ui::twipsToPixels(int(x));
    topStrip->setMinimumWidth(std::max(0, px - ui::twipsToPixels(60)));
    fraFilter->setMinimumWidth(std::max(0, px - ui::twipsToPixels(60)));
    for (int i = 0; i < 3; ++i)
        control<QLineEdit>(QStringLiteral("txtSearchCategory"), i)->setFixedWidth(std::max(0, px - ui::twipsToPixels(750)));
    picCategory->setFixedWidth(px);
}

void showDockedList()
{
    auto* main = ui::loadedForm<app::frmMain>();
    auto& pane = ui::form<frmSearcher>();
    if (main) {
        QDockWidget* dock = main->patientListDock();
        dock->setWidget(&pane);
        // Wide enough for every column of the admissions.
        int width = 40;
        for (const Column& c : kAdmissionColumns)
            width += columnWidth(pane, c);
        dock->setMinimumWidth(std::max(ui::twipsToPixels(11775), width));
        dock->show();
    }
    pane.load();
    pane.show();
    if (auto* box = pane.findChild<QLineEdit*>(QStringLiteral("txtSearch")))
        box->setFocus();
}

} // namespace patients

namespace {
const ui::CatalogEntry frmSearcherEntry(QStringLiteral("frmSearcher"), [] { return std::make_unique<patients::frmSearcher>(); });
} // namespace
