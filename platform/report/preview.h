#pragma once
#include "platform/report/document.h"
#include <QWidget>
#include <memory>

class QAction;
class QKeyEvent;
class QComboBox;
class QLabel;
class QScrollArea;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace report {

// Shows a laid-out report: one page at a time with paging and zoom, and the outline of its
// groups beside the pages for jumping to a group. The report viewer windows host it.
class PreviewWidget : public QWidget {
    Q_OBJECT
public:
    enum class ZoomMode { PageWidth, WholePage, Percent };

    explicit PreviewWidget(QWidget* parent = nullptr);
    ~PreviewWidget() override;

    void setDocument(std::shared_ptr<const Document> document);
    std::shared_ptr<const Document> document() const { return m_doc; }
    // The document shown has grown (a report read in parts): its new pages can be read, and
    // once it is complete its page count shows.
    void documentGrew();

    int currentPage() const { return m_page; } // 0-based; -1 without pages
    // The pages that can be shown: while the document grows, all but the one being laid out.
    int pageCount() const;

    // The group tree: shown, and its toggle offered, only when `visible`.
    void setGroupTreeVisible(bool visible);
    bool isGroupTreeVisible() const;

    // 1.0 is the paper's own size on the screen.
    void setZoom(double factor);
    void setZoomMode(ZoomMode mode);
    ZoomMode zoomMode() const { return m_zoomMode; }
    double zoom() const; // the factor in effect

    // The page as it is shown now.
    QImage pageImage() const;
    QTreeWidget* groupTree() const { return m_tree; }
    QScrollArea* pageArea() const { return m_area; }

public slots:
    void showPage(int page);
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    // Shows the page a group starts on, scrolled to the group's header.
    void jumpToGroup(const QTreeWidgetItem* item);

public:
    // The reading keys, wherever they were pressed in the viewer: Page Down / Page Up scroll the
    // page and, at its end or start, go on to the next or previous page; Ctrl+Home and Ctrl+End
    // go to the first and the last page. False for any other key.
    bool pageKey(const QKeyEvent& key);

signals:
    void pageChanged(int page);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void render();
    void updateControls();
    void fillTree();
    void addTreeNodes(size_t from);

    std::shared_ptr<const Document> m_doc;
    int m_page = -1;
    ZoomMode m_zoomMode = ZoomMode::PageWidth;
    double m_zoom = 1.0;
    QAction* m_first = nullptr;
    QAction* m_prev = nullptr;
    QAction* m_next = nullptr;
    QAction* m_last = nullptr;
    QAction* m_treeToggle = nullptr;
    QLabel* m_pageLabel = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QSplitter* m_splitter = nullptr;
    QTreeWidget* m_tree = nullptr;
    QScrollArea* m_area = nullptr;
    QLabel* m_canvas = nullptr;
    QImage m_image;
    bool m_treeAllowed = true;
    size_t m_treeGroups = 0; // the document's top-level groups in the tree
};

} // namespace report
