// Checks over every window of the program: this test program links every folder whole, so each
// window catalogued beside its class (ui::CatalogEntry) is built here as designed and checked.
#include "platform/ui/form.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/windows.h"
#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <map>

namespace {

// Clashes the office's own captions make, kept as they are: Alt with the letter goes to the
// first of the two controls.
struct AllowedClash {
    const char* first;
    const char* second;
};
const AllowedClash kAllowedClashes[] = {
    {"&Save ", "&Special Procedures"},      // transaction entry
    {"&Cancel", "Sorted by &Chargeslip"},   // statement window
    {"Sorted by &Chargeslip", "Sorted by &Chargeslip                "}, // statement window: both chargeslip options
    {"&Cancel", "Sorted by &Chargeslip                "},
    {"&Close", "&Consolidate"},             // consolidation
    {"&Rental", "&Reports"},                // main window's menu bar at KTV, which has both rental menus
    {"&Payment Allocation", "&PXF Reports"}, // main window's menu bar at PXF
    {"F&ourth Quarter", "&Ok"},             // quarter dialog
    {"&Search", "&Save"},                   // doctor file: the search box and both Save buttons
    {"&Edit", "&Edit"},                     // doctor file: the record's buttons and the rental tab's
    {"Can&cel", "Can&cel"},
    {"E&xit", "E&xit"},
};

bool allowed(const QString& a, const QString& b)
{
    for (const AllowedClash& c : kAllowedClashes) {
        const QString first = QString::fromUtf8(c.first), second = QString::fromUtf8(c.second);
        if ((a == first && b == second) || (a == second && b == first))
            return true;
    }
    return false;
}

// One set of captions that Alt chooses among: the window's controls and its menu bar's titles
// share one; each drop-down menu has its own.
using Captions = std::vector<QString>;

void addCaption(Captions& set, const QString& caption)
{
    if (!ui::mnemonicOf(caption).isNull())
        set.push_back(caption);
}

void collectMenu(QMenu* menu, std::vector<std::pair<QString, Captions>>& sets, const QString& where)
{
    Captions items;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        addCaption(items, a->text());
        if (a->menu())
            collectMenu(a->menu(), sets, where + QStringLiteral(" > ") + a->text());
    }
    sets.push_back({where, items});
}

std::vector<std::pair<QString, Captions>> captionSets(QWidget& window)
{
    std::vector<std::pair<QString, Captions>> sets;
    Captions controls;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // A control the window hides (or one inside a hidden panel) takes no Alt key.
        if (w->window() != &window || !w->isVisibleTo(&window))
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            addCaption(controls, b->text());
        else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
            addCaption(controls, l->text());
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            addCaption(controls, g->title());
        else if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                addCaption(controls, t->tabText(i));
        else if (auto* bar = qobject_cast<QMenuBar*>(w); bar)
            for (QAction* a : bar->actions()) {
                if (!a->isVisible())
                    continue;
                addCaption(controls, a->text());
                if (a->menu())
                    collectMenu(a->menu(), sets, a->text());
            }
    }
    sets.insert(sets.begin(), {QString(), controls});
    return sets;
}

// "window: Alt+O: "&OK" and "Hospital's server (&ODBC ...)"", one line per clash not allowed.
QStringList clashes(QWidget& window)
{
    QStringList out;
    for (const auto& [where, captions] : captionSets(window)) {
        std::map<QChar, QString> first;
        for (const QString& caption : captions) {
            const QChar key = ui::mnemonicOf(caption);
            auto [it, isNew] = first.emplace(key, caption);
            if (!isNew && !allowed(it->second, caption))
                out << QStringLiteral("%1%2: Alt+%3: \"%4\" and \"%5\"")
                           .arg(window.objectName(), where.isEmpty() ? QString() : QStringLiteral(" (menu ") + where + QLatin1Char(')'),
                                QString(key), it->second, caption);
        }
    }
    return out;
}

class WindowsTest : public ::testing::Test {
protected:
    void TearDown() override { ui::discardForms(); }
};

} // namespace

TEST_F(WindowsTest, EveryControlOfAWindowHasItsOwnMnemonic)
{
    QStringList names;
    QStringList found;
    for (const ui::CatalogedWindow& entry : ui::windowCatalog()) {
        std::unique_ptr<QWidget> w = entry.make();
        ASSERT_NE(w, nullptr) << entry.name.toStdString();
        names << entry.name;
        found << clashes(*w);
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
    // The windows built so far are all in the catalog (this program links every folder whole).
    for (const char* name : {"frmLogin", "frmPickList", "frmMain", "frmVerification", "frmReportViewervbModal",
                             "frmReportViewer", "frmReports", "frmSelectQuarter", "frmUserSettings", "frmPassword",
                             "frmTransferPassword", "frmUserPassword"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
}

TEST_F(WindowsTest, TheCheckFindsAClashAndAllowsOnlyTheTabledOnes)
{
    QWidget w;
    w.setObjectName(QStringLiteral("frmProbe"));
    auto* layout = new QVBoxLayout(&w);
    layout->addWidget(new QPushButton(QStringLiteral("&OK")));
    layout->addWidget(new QPushButton(QStringLiteral("Hospital's server (&ODBC)")));
    layout->addWidget(new QPushButton(QStringLiteral("&Close")));
    layout->addWidget(new QPushButton(QStringLiteral("&Consolidate")));
    layout->addWidget(new QPushButton(QStringLiteral("Fish && &Chips")));
    auto* hidden = new QPushButton(QStringLiteral("&Hidden"));
    auto* other = new QPushButton(QStringLiteral("&Help"));
    layout->addWidget(hidden);
    layout->addWidget(other);
    hidden->hide(); // a control the window hides never takes Alt
    auto* bar = new QMenuBar(&w);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open"));  // its own menu: no clash with "&OK"
    file->addAction(QStringLiteral("E&xit"));
    file->addAction(QStringLiteral("E&xport"));
    layout->setMenuBar(bar);

    EXPECT_EQ(clashes(w), (QStringList{"frmProbe: Alt+O: \"&OK\" and \"Hospital's server (&ODBC)\"",
                                       "frmProbe: Alt+C: \"&Close\" and \"Fish && &Chips\"",
                                       "frmProbe (menu &File): Alt+X: \"E&xit\" and \"E&xport\""}));
    EXPECT_EQ(ui::mnemonicOf(QStringLiteral("Fish && &Chips")), QLatin1Char('C'));
    EXPECT_TRUE(ui::mnemonicOf(QStringLiteral("R&&D")).isNull());
}

// Every window fits a laptop's 1366 x 768 screen under a 40-pixel task bar, with room for its
// title bar: its title and its buttons stay on the screen.
TEST_F(WindowsTest, EveryWindowFitsALaptopScreen)
{
    const QSize room(1366, 768 - 40 - 28);
    QStringList tooLarge;
    for (const ui::CatalogedWindow& entry : ui::windowCatalog()) {
        std::unique_ptr<QWidget> w = entry.make();
        w->ensurePolished();
        if (!w->testAttribute(Qt::WA_Resized))
            w->adjustSize();
        const QSize size = w->size().expandedTo(w->minimumSizeHint());
        if (size.width() > room.width() || size.height() > room.height())
            tooLarge << QStringLiteral("%1: %2 x %3").arg(entry.name).arg(size.width()).arg(size.height());
    }
    EXPECT_TRUE(tooLarge.isEmpty()) << tooLarge.join(QLatin1Char('\n')).toStdString();
}

// Every window opens centred over the window that opens it, and inside the screen with its
// title bar first when it is larger: the placement the real and the scripted desktop share.
TEST_F(WindowsTest, EveryWindowOpensCentredOverItsOpenerInsideTheScreen)
{
    QWidget opener;
    opener.setWindowTitle(QStringLiteral("opener"));
    opener.resize(240, 160);
    const QRect area = opener.screen()->availableGeometry();
    opener.move(area.center() - QPoint(120, 80));
    opener.show();
    opener.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
    const QPoint centre = opener.frameGeometry().center();
    QStringList wrong;
    int centred = 0;
    for (const ui::CatalogedWindow& entry : ui::windowCatalog()) {
        if (entry.name == QLatin1String("frmMain"))
            continue; // the program's first window: centred on the screen
        std::unique_ptr<QWidget> w = entry.make();
        if (w->isWindow() == false)
            continue;
        EXPECT_EQ(ui::placeOverOpener(*w), &opener) << entry.name.toStdString();
        const QRect r(w->pos(), w->frameGeometry().size().expandedTo(w->size()));
        if (!area.contains(r.topLeft()))
            wrong << QStringLiteral("%1: its title bar is off the screen at %2,%3").arg(entry.name).arg(r.x()).arg(r.y());
        else if (r.width() <= area.width() && r.height() <= area.height() && !area.contains(r))
            wrong << QStringLiteral("%1: it fits the screen but leaves it").arg(entry.name);
        QRect wanted = r;
        wanted.moveCenter(centre);
        if (area.contains(wanted)) {
            if ((r.center() - centre).manhattanLength() > 2)
                wrong << QStringLiteral("%1: not centred over its opener (%2,%3 against %4,%5)")
                             .arg(entry.name).arg(r.center().x()).arg(r.center().y()).arg(centre.x()).arg(centre.y());
            else
                ++centred;
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(centred, 20);
}

// Escape and the close box do what the window's Cancel (or Close, or Exit) button does: they
// press it. The buttons' own handlers are disconnected, so that only the press is counted.
TEST_F(WindowsTest, EscapeAndTheCloseBoxPressTheCancelButton)
{
    QStringList wrong;
    int withCancel = 0;
    for (const ui::CatalogedWindow& entry : ui::windowCatalog()) {
        std::unique_ptr<QWidget> w = entry.make();
        auto* form = qobject_cast<ui::Form*>(w.get());
        if (!form || entry.name == QLatin1String("frmMain"))
            continue;
        QAbstractButton* cancel = form->cancelButton();
        if (!cancel) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(form, &escape);
            if (form->state() != ui::Form::State::Unloaded)
                wrong << entry.name + QStringLiteral(": Escape left a window without Cancel loaded");
            continue;
        }
        ++withCancel;
        QObject::disconnect(cancel, &QAbstractButton::clicked, nullptr, nullptr);
        int pressed = 0;
        QObject::connect(cancel, &QAbstractButton::clicked, [&] { ++pressed; });
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(form, &escape);
        // The disbursement desk's Escape does nothing: a stray Escape there once regenerated
        // both lists and lost the rows the clerk had excluded; closing would lose them as well.
        // The monthly summary of receivables has no key handling of its own: Escape leaves it open.
        const bool escapeDoesNothing =
            entry.name == QLatin1String("frmPerDoctorPerOR") || entry.name == QLatin1String("frmMonthlySummaryOfAR");
        if (escapeDoesNothing && (pressed != 0 || form->state() == ui::Form::State::Unloaded))
            wrong << entry.name + QStringLiteral(": Escape should do nothing");
        if (!escapeDoesNothing && pressed != 1)
            wrong << entry.name + QStringLiteral(": Escape did not press ") + cancel->text();
        QCloseEvent close;
        QApplication::sendEvent(form, &close);
        if (pressed != (escapeDoesNothing ? 1 : 2))
            wrong << entry.name + QStringLiteral(": the close box did not press ") + cancel->text();
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(withCancel, 20);
}
