#include "companies/upload_cc_report.h"
#include "controls/date_picker.h"
#include "companies/company_reports.h"
#include "app/modvelk.h"
#include "platform/suite/current_user.h"
#include "platform/ui/window_catalog.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const ui::CatalogEntry uploadEntry(QStringLiteral("frmUploadCCReport"), [] { return std::make_unique<frmUploadCCReport>(); });
const ui::CatalogEntry itemEntry(QStringLiteral("frmUpdateCCReportItem"),
                                 [] { return std::make_unique<frmUpdateCCReportItem>(); });
} // namespace

frmUploadCCReport::frmUploadCCReport() : ui::Form(QStringLiteral("frmUploadCCReport"))
{
    setWindowTitle(QStringLiteral("Upload Credit And Collection Report"));
    aniLoading = new QProgressBar(this);
    aniLoading->setObjectName(QStringLiteral("aniLoading"));
    aniLoading->setRange(0, 0); // runs without an end while shown
    aniLoading->setTextVisible(false);
    aniLoading->setVisible(false);
    auto box = [this](const QString& caption, const char* name) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    chkStep1 = box(QStringLiteral("Reading Beginning Balances "), "chkStep1");
    Check1 = box(QStringLiteral("Loading A/R"), "Check1");
    Check2 = box(QStringLiteral("Loading Collection"), "Check2");
    Check3 = box(QStringLiteral("Computing Ending Balances"), "Check3");
    lvwMain = new QTreeWidget(this);
    lvwMain->setObjectName(QStringLiteral("lvwMain"));
    lvwMain->setRootIsDecorated(false);
    lvwMain->setHeaderLabels({QStringLiteral("Account Name"), QStringLiteral("AccountNum"), QStringLiteral("Class"),
                              QStringLiteral("Beg. Bal."), QStringLiteral("A/R"), QStringLiteral("Collection"),
                              QStringLiteral("End. Bal.")});
    auto button = [this](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    cmdReload = button(QStringLiteral("(Re)Load A/R And Collection Data"), "cmdReload");
    cmdGetData = button(QStringLiteral("Display Saved Data"), "cmdGetData");
    cmdCancel = button(QStringLiteral("&Cancel"), "cmdCancel");
    cmdPost = button(QStringLiteral("&Post"), "cmdPost");
    DTPicker1 = new controls::DatePicker(this);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1->setDisplayFormat(QStringLiteral("yyyy/MMM"));

    auto* steps = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{aniLoading, chkStep1, Check1, Check2, Check3})
        steps->addWidget(w);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(DTPicker1);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdReload, cmdGetData, cmdCancel, cmdPost})
        buttons->addWidget(w);
    auto* page = new QVBoxLayout(this);
    page->addLayout(steps);
    page->addWidget(lvwMain, 1);
    page->addLayout(buttons);

    connect(cmdGetData, &QPushButton::clicked, this, [this] { cmdGetData_Click(); });
    connect(lvwMain, &QTreeWidget::itemDoubleClicked, this, [this] { lvwMain_DblClick(); });
}

void frmUploadCCReport::formLoad()
{
    lvwMain->clear();
    for (const companies::UploadRow& r : companies::uploadRows(*ModVELK::CurrentUser->SQLCONNECTION())) {
        auto* item = new QTreeWidgetItem(lvwMain, QStringList{r.accountName, r.accountNum, r.className, r.beginning, r.ar,
                                                              r.collection, r.ending});
        for (int c = 3; c <= 6; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void frmUploadCCReport::cmdGetData_Click()
{
    // Starts the busy indicator; the list is not reloaded.
    aniLoading->setVisible(true);
}

bool frmUploadCCReport::isLoadingShown() const { return aniLoading->isVisibleTo(this); }

void frmUploadCCReport::lvwMain_DblClick() { ui::form<frmUpdateCCReportItem>().showModal(); }

frmUpdateCCReportItem::frmUpdateCCReportItem() : ui::Form(QStringLiteral("frmUpdateCCReportItem"))
{
    setWindowTitle(QStringLiteral("Update Report Item"));
    auto* form = new QFormLayout(this);
    const char* labels[4] = {"Account", "Beginning Balance", "A/R", "Collection"};
    const char* names[4] = {"Text3", "txtBeginningBalance", "Text1", "Text2"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QLatin1String(names[i]));
        form->addRow(QLatin1String(labels[i]), b);
    }
}
