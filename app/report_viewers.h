#pragma once
#include "platform/ui/form.h"
#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace report {
class PreviewWidget;
class Report;
} // namespace report

// The base of the two report viewers: the preview fills the window and shows the report that
// was the program's report object when the viewer loaded. The viewer holds its own share of
// that report, so it keeps showing it after another report has been loaded; unloading any
// viewer releases the program's report object. Viewers are new instances each time and
// delete themselves once unloaded.
class ReportViewerWindow : public ui::Form {
    Q_OBJECT
public:
    // Set before the window is shown: the group tree beside the pages, and its toggle.
    bool ShowGroupTree = false;

    // The report this viewer shows; null before it loaded (or when none was loaded).
    std::shared_ptr<report::Report> shownReport() const { return m_report; }
    report::PreviewWidget* preview() const { return CRViewer1; }

protected:
    explicit ReportViewerWindow(const QString& name);
    void formLoad() override;
    void formUnload() override;

    // Prints the whole report on the program's printer; false when it could not be printed
    // (the reason was shown).
    bool printReport();

    // The pages with "&Print" and "&More" above them, and beside them the panel "More" opens:
    // print without closing, export to Excel, export to Rich Text. Every viewer prints and
    // exports its document alike, whichever way it was opened.
    void buildPagesWithPrintAndExport();

    void readMore();

    // The reading keys pressed on the viewer's buttons go to the pages too.
    void keyPressEvent(QKeyEvent* e) override;

    std::shared_ptr<report::Report> m_report;
    report::PreviewWidget* CRViewer1;

private:
    void cmdPrint_Click();
    void cmdMore_Click();
    void imgPrint_Click();
    void imgExcel_Click();
    void imgRTF_Click();

    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdMore = nullptr;
    QFrame* pctMore = nullptr;
    QToolButton* imgPrint = nullptr;
    QToolButton* imgExcel = nullptr;
    QToolButton* imgRTF = nullptr;
    QLabel* lblPrint = nullptr;
    QLabel* lblExcel = nullptr;
    QLabel* lblRTF = nullptr;
};

// The modal viewer: printing, and export to Excel and Rich Text files.
class frmReportViewervbModal : public ReportViewerWindow {
    Q_OBJECT
public:
    frmReportViewervbModal();
};

// The modeless viewer; several may be open at once. It prints and exports as the modal one does
// (a share document is shown in it).
class frmReportViewer : public ReportViewerWindow {
    Q_OBJECT
public:
    frmReportViewer();
};
