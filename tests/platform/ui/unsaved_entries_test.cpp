// What a window's entries held, to tell on the way out whether anything was typed since.
#include "platform/ui/typed_work.h"
#include "platform/ui/unsaved_entries.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A window as the entry windows are made: a box, a read-only box the window fills itself, a
// check box, and a grid (a table with a box floating over it as its cell editor, marked so, and a
// box of the window's own beside it).
struct Window {
    QWidget window;
    QLineEdit* box = new QLineEdit(&window);
    QLineEdit* shown = new QLineEdit(&window);
    QCheckBox* check = new QCheckBox(&window);
    QWidget* grid = new QWidget(&window);
    QTableWidget* cells = new QTableWidget(2, 2, grid);
    QLineEdit* cellEditor = new QLineEdit(grid);
    QLineEdit* besideGrid = new QLineEdit(grid);
    Window()
    {
        shown->setReadOnly(true);
        ui::markCellEditor(*cellEditor);
    }
};

} // namespace

TEST(EntrySnapshot, TellsTypingFromWhatTheWindowDoesItself)
{
    struct Case {
        const char* what;
        std::function<void(Window&)> change;
        bool differs;
    };
    const Case cases[] = {
        {"nothing", [](Window&) {}, false},
        {"a box typed into", [](Window& w) { w.box->setText(QStringLiteral("15")); }, true},
        {"a check box ticked", [](Window& w) { w.check->setChecked(true); }, true},
        {"a cell changed", [](Window& w) { w.cells->setItem(0, 1, new QTableWidgetItem(QStringLiteral("79.00"))); }, true},
        {"a read-only figure recomputed", [](Window& w) { w.shown->setText(QStringLiteral("1,000.00")); }, false},
        {"the cell editor moved to another cell", [](Window& w) { w.cellEditor->setText(QStringLiteral("x")); }, false},
        {"a box beside the grid typed into", [](Window& w) { w.besideGrid->setText(QStringLiteral("OR-7")); }, true},
        {"the grid grown by an empty row", [](Window& w) { w.cells->setRowCount(3); }, false},
        {"typed, then typed back", [](Window& w) {
             w.box->setText(QStringLiteral("15"));
             w.box->setText(QStringLiteral("loaded"));
         }, false},
    };
    for (const Case& c : cases) {
        Window w;
        w.box->setText(QStringLiteral("loaded"));
        w.cells->setItem(0, 0, new QTableWidgetItem(QStringLiteral("1001")));
        ui::EntrySnapshot loaded;
        EXPECT_FALSE(loaded.differs(w.window)) << "nothing taken yet";
        loaded.take(w.window);
        c.change(w);
        EXPECT_EQ(loaded.differs(w.window), c.differs) << c.what;
    }
}
