#include "app/report_viewers.h"
#include "app/database_error.h"
#include "platform/ui/window_catalog.h"
#include "app/report_output.h"
#include "platform/db/error.h"
#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/printer.h"
#include "platform/ui/twips.h"
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

ReportViewerWindow::ReportViewerWindow(const QString& name) : ui::Form(name)
{
    resize(ui::twipsToPixels(13500), ui::twipsToPixels(10500));
    CRViewer1 = new report::PreviewWidget(this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    // A viewer is made anew for every report; once closed nothing refers to it any more.
    connect(this, &ui::Form::unloaded, this, &QObject::deleteLater);
}

void ReportViewerWindow::formLoad()
{
    m_report = ModVELK::CurrentReport();
    if (m_report) {
        CRViewer1->setDocument(m_report->startDocument());
        if (m_report->isLayingOut())
            QTimer::singleShot(0, this, &ReportViewerWindow::readMore);
    }
    CRViewer1->setZoomMode(report::PreviewWidget::ZoomMode::PageWidth);
    CRViewer1->setGroupTreeVisible(ShowGroupTree);
    // The pages take the keys from the start: Page Down reads on at once.
    CRViewer1->setFocus();
}

// A report goes on being read (a part at a time) or laid out (some lines at a time) between the
// reader's own events. A closed viewer lays out no more: its pages are no one's.
void ReportViewerWindow::readMore()
{
    if (!m_report || !isLoaded())
        return;
    bool more = false;
    try {
        more = m_report->layoutMore();
    } catch (const std::exception& e) {
        app::reportDatabaseError(QStringLiteral("The rest of the report could not be read."), e, QString(), u"app");
    }
    CRViewer1->documentGrew();
    if (more)
        QTimer::singleShot(0, this, &ReportViewerWindow::readMore);
}

void ReportViewerWindow::keyPressEvent(QKeyEvent* e)
{
    if (CRViewer1->pageKey(*e))
        return;
    ui::Form::keyPressEvent(e);
}

void ReportViewerWindow::formUnload()
{
    ModVELK::ReleaseReport();
}

bool ReportViewerWindow::printReport()
{
    if (!m_report)
        return false;
    try {
        m_report->print(ui::printer());
        return true;
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The report could not be printed."), e, QString(), u"app");
    } catch (const std::exception& e) {
        ui::msgBox(QString::fromUtf8(e.what()), ui::Critical);
    }
    return false;
}

// ---- printing and export, and the modal viewer ------------------------------------------------------------------

namespace {

QToolButton* imageButton(QWidget* parent, const QString& name, const QIcon& icon, const QString& tip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(icon);
    b->setIconSize(QSize(32, 32));
    b->setAutoRaise(true);
    b->setToolTip(tip);
    b->setCursor(Qt::PointingHandCursor);
    // Reached by Tab too: the focus must show on an image without a frame of its own.
    b->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid transparent; border-radius: 3px; padding: 2px; }"
                                    "QToolButton:hover { border-color: palette(mid); }"
                                    "QToolButton:focus { border-color: palette(highlight); }"));
    return b;
}

QLabel* imageLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setMinimumWidth(ui::twipsToPixels(2400));
    return l;
}

} // namespace

void ReportViewerWindow::buildPagesWithPrintAndExport()
{
    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdMore = new QPushButton(QStringLiteral("&More"), this);
    cmdMore->setObjectName(QStringLiteral("cmdMore"));

    pctMore = new QFrame(this);
    pctMore->setObjectName(QStringLiteral("pctMore"));
    pctMore->setFrameShape(QFrame::StyledPanel);
    const QStyle* s = style();
    imgPrint = imageButton(pctMore, QStringLiteral("imgPrint"),
                           QIcon::fromTheme(QStringLiteral("document-print"), s->standardIcon(QStyle::SP_FileDialogDetailedView)),
                           QStringLiteral("Print"));
    imgExcel = imageButton(pctMore, QStringLiteral("imgExcel"),
                           QIcon::fromTheme(QStringLiteral("x-office-spreadsheet"), s->standardIcon(QStyle::SP_FileDialogListView)),
                           QStringLiteral("Excel"));
    imgRTF = imageButton(pctMore, QStringLiteral("imgRTF"),
                         QIcon::fromTheme(QStringLiteral("x-office-document"), s->standardIcon(QStyle::SP_FileIcon)),
                         QStringLiteral("Rich Text"));
    lblPrint = imageLabel(pctMore, QStringLiteral("lblPrint"), QStringLiteral("Print report without closing the report window"));
    lblExcel = imageLabel(pctMore, QStringLiteral("lblExcel"), QStringLiteral("Export Report to Microsoft Excel Document"));
    lblRTF = imageLabel(pctMore, QStringLiteral("lblRTF"), QStringLiteral("Export Report to Rich Text Format"));
    auto* more = new QGridLayout(pctMore);
    more->addWidget(imgPrint, 0, 0);
    more->addWidget(lblPrint, 0, 1);
    more->addWidget(imgExcel, 1, 0);
    more->addWidget(lblExcel, 1, 1);
    more->addWidget(imgRTF, 2, 0);
    more->addWidget(lblRTF, 2, 1);
    more->setColumnStretch(1, 1);
    pctMore->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdMore);
    buttons->addStretch();

    auto* side = new QVBoxLayout;
    side->addWidget(pctMore);
    side->addStretch();

    auto* body = new QHBoxLayout;
    body->addWidget(CRViewer1, 1);
    body->addLayout(side);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addLayout(buttons);
    page->addLayout(body, 1);

    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdMore, &QPushButton::clicked, this, [this] { cmdMore_Click(); });
    connect(imgPrint, &QToolButton::clicked, this, [this] { imgPrint_Click(); });
    connect(imgExcel, &QToolButton::clicked, this, [this] { imgExcel_Click(); });
    connect(imgRTF, &QToolButton::clicked, this, [this] { imgRTF_Click(); });
}

frmReportViewervbModal::frmReportViewervbModal() : ReportViewerWindow(QStringLiteral("frmReportViewervbModal"))
{
    buildPagesWithPrintAndExport();
    // Escape closes it: the modal viewer has no other way out by the keyboard.
    new ui::KeyPreview(this, {.upperCase = false, .enterMovesNext = false, .onlyTextBoxesAndButtons = true});
}

void ReportViewerWindow::cmdPrint_Click()
{
    if (printReport())
        unload();
}

void ReportViewerWindow::cmdMore_Click()
{
    pctMore->setVisible(pctMore->isHidden());
}

void ReportViewerWindow::imgPrint_Click()
{
    printReport();
}

// An export says where the file was written, or that it could not be written and why; a
// cancelled dialog shows nothing. The window stays open either way. The engine writes a
// finished file or none at all.
namespace {
void tellExport(const std::function<QString()>& write)
{
    QString written;
    try {
        written = write();
    } catch (const std::exception& e) {
        ui::msgBox(QStringLiteral("The report could not be exported.\n") + QString::fromUtf8(e.what()), ui::Critical,
                   QStringLiteral("Export Report to Disk"));
        return;
    }
    ui::msgBox(QStringLiteral("Report was successfully exported to ") + QDir::toNativeSeparators(written), ui::Information,
               QStringLiteral("Information"));
}
} // namespace

void ReportViewerWindow::imgExcel_Click()
{
    if (!m_report)
        return;
    // The workbook is written as ".xlsx": the filter offers (and a name without an ending
    // gets) that ending; a ".xls" name is written as ".xlsx".
    const QString path = ui::saveFileDialog(QStringLiteral("Save As"), QStringLiteral("Microsof Excel (*.xls)|*.xlsx;*.xls"));
    if (path.isEmpty())
        return;
    tellExport([&] { return m_report->exportExcel(path); });
}

void ReportViewerWindow::imgRTF_Click()
{
    if (!m_report)
        return;
    const QString path = ui::saveFileDialog(QStringLiteral("Save As"), QStringLiteral("Rich Text Format (*.rtf)|*.rtf"));
    if (path.isEmpty())
        return;
    tellExport([&] {
        m_report->exportRichText(path);
        return path;
    });
}

// ---- frmReportViewer -------------------------------------------------------------------------

frmReportViewer::frmReportViewer() : ReportViewerWindow(QStringLiteral("frmReportViewer")) { buildPagesWithPrintAndExport(); }

namespace {
const ui::CatalogEntry modal(QStringLiteral("frmReportViewervbModal"), [] { return std::make_unique<frmReportViewervbModal>(); });
const ui::CatalogEntry modeless(QStringLiteral("frmReportViewer"), [] { return std::make_unique<frmReportViewer>(); });
} // namespace
