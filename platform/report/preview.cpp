/*
 * Shows a paged document one page at a time, with a toolbar, a zoom choice and a tree of groups
 * that jumps to places in it. m_doc, m_page (zero-based, -1 for no page) and the zoom mode are the
 * shared state, and render turns them into the image on the canvas. Page navigation goes through
 * showPage, which limits the page number and refreshes the picture and the buttons. The document
 * may still be growing while it is shown: after it gains pages or groups, documentGrew must be
 * called to bring the view up to date. An event filter supplies the paging keys and re-renders
 * fitted zooms on resize.
 */
#include "platform/report/preview.h"
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace report {

namespace {
// Tree items carry their target page and vertical position under these roles; addTreeNodes writes
// them and jumpToGroup reads them.
constexpr int kPageRole = Qt::UserRole;
constexpr int kYRole = Qt::UserRole + 1;
// Used for the canvas margins, the fit in zoom() and the scroll target in jumpToGroup, which must
// all agree.
constexpr double kGap = 12; // pixels of grey around the page
} // namespace

PreviewWidget::PreviewWidget(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("previewToolBar"));
    m_treeToggle = bar->addAction(tr("Group Tree"));
    m_treeToggle->setObjectName(QStringLiteral("groupTreeToggle"));
    m_treeToggle->setCheckable(true);
    m_treeToggle->setChecked(true);
    bar->addSeparator();
    m_first = bar->addAction(style()->standardIcon(QStyle::SP_MediaSkipBackward), tr("First Page"), this, &PreviewWidget::firstPage);
    m_prev = bar->addAction(style()->standardIcon(QStyle::SP_MediaSeekBackward), tr("Previous Page"), this, &PreviewWidget::previousPage);
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setMinimumWidth(90);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_pageLabel);
    m_next = bar->addAction(style()->standardIcon(QStyle::SP_MediaSeekForward), tr("Next Page"), this, &PreviewWidget::nextPage);
    m_last = bar->addAction(style()->standardIcon(QStyle::SP_MediaSkipForward), tr("Last Page"), this, &PreviewWidget::lastPage);
    m_first->setObjectName(QStringLiteral("firstPage"));
    m_prev->setObjectName(QStringLiteral("previousPage"));
    m_next->setObjectName(QStringLiteral("nextPage"));
    m_last->setObjectName(QStringLiteral("lastPage"));
    bar->addSeparator();
    m_zoomBox = new QComboBox(bar);
    m_zoomBox->setObjectName(QStringLiteral("zoom"));
    // Negative data marks a fitting mode, positive data a percentage. setZoomMode selects these
    // two entries by position, so they must stay first, in this order.
    m_zoomBox->addItem(tr("Page Width"), -1);
    m_zoomBox->addItem(tr("Whole Page"), -2);
    for (int pct : {25, 50, 75, 100, 150, 200, 400})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(pct), pct);
    bar->addWidget(m_zoomBox);
    // activated reports choices by the user, not setCurrentIndex calls, so setZoom and setZoomMode
    // can update the box without being called back.
    connect(m_zoomBox, &QComboBox::activated, this, [this](int index) {
        const int v = m_zoomBox->itemData(index).toInt();
        if (v == -1)
            setZoomMode(ZoomMode::PageWidth);
        else if (v == -2)
            setZoomMode(ZoomMode::WholePage);
        else
            setZoom(v / 100.0);
    });
    layout->addWidget(bar);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    // The tree is created before the page area, which makes it splitter index 0; the stretch
    // factors below rely on that to give extra width to the page.
    m_tree = new QTreeWidget(m_splitter);
    m_tree->setObjectName(QStringLiteral("groupTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { jumpToGroup(item); });
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { jumpToGroup(item); });
    m_area = new QScrollArea(m_splitter);
    m_area->setObjectName(QStringLiteral("pageArea"));
    m_area->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_area->setBackgroundRole(QPalette::Dark);
    m_canvas = new QLabel;
    m_canvas->setObjectName(QStringLiteral("page"));
    m_canvas->setContentsMargins(kGap, kGap, kGap, kGap);
    // The scroll area takes ownership of the canvas here. As it does not resize its widget, render
    // has to call adjustSize after changing the picture.
    m_area->setWidget(m_canvas);
    m_area->setWidgetResizable(false);
    // The fitted zooms follow the viewport, whose size is settled only after the widget's own
    // resize; a vertical bar that is always there keeps a fitted page from making it come and
    // go, which would change the width to fit again.
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Two filters are needed: the viewport reports the size available for fitting, and the area,
    // which holds the focus, receives the keys.
    m_area->viewport()->installEventFilter(this);
    m_area->installEventFilter(this);
    m_area->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_area);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({180, 600});
    layout->addWidget(m_splitter, 1);
    connect(m_treeToggle, &QAction::toggled, m_tree, &QWidget::setVisible);

    updateControls();
}

PreviewWidget::~PreviewWidget() = default;

// Counts finished pages, so the number can rise until the document is complete.
int PreviewWidget::pageCount() const { return m_doc ? m_doc->finishedPages() : 0; }

// A null document is accepted: the page becomes -1 and the tree and picture are cleared. m_page
// must be set before render and updateControls, which both read it.
void PreviewWidget::setDocument(std::shared_ptr<const Document> document)
{
    m_doc = std::move(document);
    m_page = pageCount() > 0 ? 0 : -1;
    fillTree();
    render();
    updateControls();
    emit pageChanged(m_page);
}

void PreviewWidget::documentGrew()
{
    if (!m_doc)
        return;
    // The first finished page is shown as soon as it exists. Later pages only affect the controls,
    // as the page on view is already finished.
    if (m_page < 0 && pageCount() > 0) {
        m_page = 0;
        render();
        emit pageChanged(m_page);
    } else if (m_doc->complete) {
        // The page count printed on the pages is known now.
        m_page = std::min(m_page, pageCount() - 1);
        render();
    }
    // The last group shown may have gained lines and subgroups since.
    const size_t shown = std::min(m_treeGroups, m_doc->groups.size());
    addTreeNodes(m_doc->complete || shown == 0 ? 0 : shown - 1);
    updateControls();
}

void PreviewWidget::fillTree() { addTreeNodes(0); }

// Replaces the top-level nodes from index from onwards. With a document set, from must not exceed
// its number of groups, since it is used as an iterator offset below.
void PreviewWidget::addTreeNodes(size_t from)
{
    // Removal runs from the end, so the kept nodes do not move; deleting a node also deletes its
    // children.
    while (static_cast<size_t>(m_tree->topLevelItemCount()) > from)
        delete m_tree->takeTopLevelItem(m_tree->topLevelItemCount() - 1);
    m_treeGroups = from;
    if (!m_doc)
        return;
    // A std::function because the lambda calls itself for the children. Each item is attached to
    // the tree or its parent by its constructor.
    std::function<void(const std::vector<GroupNode>&, QTreeWidgetItem*)> add = [&](const std::vector<GroupNode>& nodes,
                                                                                  QTreeWidgetItem* parent) {
        for (const auto& n : nodes) {
            auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
            item->setText(0, n.label);
            item->setData(0, kPageRole, n.page);
            item->setData(0, kYRole, n.y);
            add(n.children, item);
        }
    };
    const std::vector<GroupNode> more(m_doc->groups.begin() + static_cast<std::ptrdiff_t>(from), m_doc->groups.end());
    add(more, nullptr);
    m_treeGroups = m_doc->groups.size();
}

void PreviewWidget::setGroupTreeVisible(bool visible)
{
    m_treeAllowed = visible;
    m_treeToggle->setVisible(visible);
    m_treeToggle->setEnabled(visible);
    m_treeToggle->setChecked(visible);
    // Set directly as well, because setChecked emits toggled only when the state changes.
    m_tree->setVisible(visible);
}

// isHidden reflects the explicit setting, so the answer is right even before the window itself is
// shown.
bool PreviewWidget::isGroupTreeVisible() const { return m_treeAllowed && !m_tree->isHidden(); }

void PreviewWidget::setZoom(double factor)
{
    m_zoomMode = ZoomMode::Percent;
    // A factor of 1.0 is 100%; values outside 10% to 800% are limited.
    m_zoom = std::clamp(factor, 0.1, 8.0);
    // A factor with no matching entry, such as 0.33, gives -1, which leaves the box without a
    // selection.
    const int idx = m_zoomBox->findData(qRound(m_zoom * 100));
    m_zoomBox->setCurrentIndex(idx);
    if (idx < 0)
        m_zoomBox->setEditText(QStringLiteral("%1%").arg(qRound(m_zoom * 100)));
    render();
}

void PreviewWidget::setZoomMode(ZoomMode mode)
{
    m_zoomMode = mode;
    if (mode == ZoomMode::PageWidth)
        m_zoomBox->setCurrentIndex(0);
    else if (mode == ZoomMode::WholePage)
        m_zoomBox->setCurrentIndex(1);
    render();
}

// The effective factor. Fitted modes compute it afresh from the viewport at each call, so it is
// not stored in m_zoom.
double PreviewWidget::zoom() const
{
    if (!m_doc || m_zoomMode == ZoomMode::Percent)
        return m_zoom;
    const double dpi = logicalDpiX();
    // Page sizes are in points, 72 to the inch: 612 x 792 at 96 dpi is 816 x 1056 pixels. In a
    // viewport of 1000 x 700, page width gives 976 / 816, about 1.2, and whole page 676 / 1056,
    // about 0.64.
    const double pageW = m_doc->pageSize.width() * dpi / 72.0, pageH = m_doc->pageSize.height() * dpi / 72.0;
    const QSize view = m_area->viewport()->size();
    const double byWidth = (view.width() - 2 * kGap) / pageW;
    if (m_zoomMode == ZoomMode::PageWidth)
        return std::max(0.1, byWidth);
    // The lower limit also covers a viewport smaller than the margins, where the quotient would be
    // negative.
    return std::max(0.1, std::min(byWidth, (view.height() - 2 * kGap) / pageH));
}

QImage PreviewWidget::pageImage() const { return m_image; }

void PreviewWidget::render()
{
    // With nothing to show, the old picture must go too, or pageImage would still return it.
    if (!m_doc || m_page < 0) {
        m_image = QImage();
        m_canvas->clear();
        m_canvas->adjustSize();
        return;
    }
    m_image = m_doc->renderPage(m_page, zoom(), logicalDpiX());
    m_canvas->setPixmap(QPixmap::fromImage(m_image));
    m_canvas->adjustSize();
}

void PreviewWidget::updateControls()
{
    const int n = pageCount();
    m_first->setEnabled(m_page > 0);
    m_prev->setEnabled(m_page > 0);
    m_next->setEnabled(m_page >= 0 && m_page < n - 1);
    m_last->setEnabled(m_page >= 0 && m_page < n - 1);
    // While the document grows the total is printed as "?", since the finished count is not the
    // final one.
    const bool growing = m_doc && !m_doc->complete;
    m_pageLabel->setText(n > 0 ? tr("Page %1 of %2").arg(m_page + 1).arg(growing ? QStringLiteral("?") : QString::number(n))
                               : tr("No pages"));
}

// Out-of-range requests are limited, so the navigation slots can pass m_page - 1 or m_page + 1
// unchecked. Asking for the current page neither renders nor scrolls nor emits pageChanged.
void PreviewWidget::showPage(int page)
{
    const int n = pageCount();
    if (n == 0)
        return;
    page = std::clamp(page, 0, n - 1);
    if (page != m_page) {
        m_page = page;
        render();
        m_area->verticalScrollBar()->setValue(0);
        emit pageChanged(m_page);
    }
    updateControls();
}

void PreviewWidget::firstPage() { showPage(0); }
void PreviewWidget::previousPage() { showPage(m_page - 1); }
void PreviewWidget::nextPage() { showPage(m_page + 1); }
void PreviewWidget::lastPage() { showPage(pageCount() - 1); }

void PreviewWidget::jumpToGroup(const QTreeWidgetItem* item)
{
    if (!item || !m_doc)
        return;
    // The page comes first, because changing it resets the scroll bar to the top. A position of
    // 144 points at zoom 1 and 96 dpi is then 192 pixels, plus the margin of 12: 204.
    showPage(item->data(0, kPageRole).toInt());
    const double y = item->data(0, kYRole).toDouble() * zoom() * logicalDpiY() / 72.0 + kGap;
    m_area->verticalScrollBar()->setValue(qRound(y));
}

// Returns true when the key was handled. The keypad flag is masked out so that the numeric pad's
// paging keys work like the others.
bool PreviewWidget::pageKey(const QKeyEvent& key)
{
    QScrollBar* bar = m_area->verticalScrollBar();
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier && (key.key() == Qt::Key_Home || key.key() == Qt::Key_End)) {
        if (key.key() == Qt::Key_Home)
            firstPage();
        else
            lastPage();
        // Needed when the first or last page is already on view, since showPage then leaves the
        // scroll position alone.
        bar->setValue(bar->minimum());
        return true;
    }
    if (mods != Qt::NoModifier)
        return false;
    if (key.key() == Qt::Key_PageDown) {
        // Turns the page only once the bottom is reached and another page exists; otherwise it
        // scrolls by one screenful. A page that fits entirely has minimum equal to maximum and
        // turns at once.
        if (bar->value() >= bar->maximum() && m_page >= 0 && m_page < pageCount() - 1) {
            nextPage();
            bar->setValue(bar->minimum());
        } else {
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        }
        return true;
    }
    if (key.key() == Qt::Key_PageUp) {
        if (bar->value() <= bar->minimum() && m_page > 0) {
            previousPage();
            // Going back lands at the bottom of the previous page, so reading continues upwards
            // without a jump.
            bar->setValue(bar->maximum());
        } else {
            bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        }
        return true;
    }
    return false;
}

bool PreviewWidget::eventFilter(QObject* watched, QEvent* e)
{
    // Returning true stops the scroll area from acting on the same key a second time.
    if (watched == m_area && e->type() == QEvent::KeyPress && pageKey(*static_cast<QKeyEvent*>(e)))
        return true;
    // A fixed percentage does not depend on the viewport, so it needs no new picture. The event is
    // still passed on.
    if (watched == m_area->viewport() && e->type() == QEvent::Resize && m_zoomMode != ZoomMode::Percent)
        render();
    return QWidget::eventFilter(watched, e);
}

} // namespace report
