// The rule of every window: Escape, the close box and the program's end ask before typed work
// is lost, whether or not the window checks on its own.
#include "platform/ui/form.h"
#include "platform/ui/scripted.h"
#include "platform/ui/typed_work.h"
#include "platform/ui/unsaved_entries.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace ui;

namespace {

const QString kQuestion = QStringLiteral("Are you sure you want to exit w/o saving?");

// An entry window as the allocations are made: a box in a frame beside a grid (a table with its
// cell editor), a Cancel that only clears the boxes, and, when asked, a check of its own.
class frmEntry : public Form {
public:
    explicit frmEntry(bool ownCheck = false) : Form(QStringLiteral("frmEntry")), m_ownCheck(ownCheck)
    {
        setWindowTitle(QStringLiteral("Entry"));
        auto* layout = new QVBoxLayout(this);
        auto* frame = new QWidget(this);
        auto* inFrame = new QVBoxLayout(frame);
        txtReceipt = new QLineEdit(frame);
        txtReceipt->setObjectName(QStringLiteral("txtReceipt"));
        grid = new QTableWidget(2, 2, frame);
        cellEditor = new QLineEdit(frame);
        cellEditor->setObjectName(QStringLiteral("txtEntry"));
        markCellEditor(*cellEditor);
        inFrame->addWidget(txtReceipt);
        inFrame->addWidget(grid);
        layout->addWidget(frame);
        cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
        layout->addWidget(cmdCancel);
        connect(cmdCancel, &QPushButton::clicked, this, [this] {
            // A window with its own check closes itself on Yes, as those windows do.
            if (m_ownCheck) {
                if (m_loaded.mayLeave(*this, windowTitle()))
                    unload();
                return;
            }
            txtReceipt->clear();
            grid->clearContents();
        });
    }
    QLineEdit* txtReceipt;
    QTableWidget* grid;
    QLineEdit* cellEditor;
    QPushButton* cmdCancel;

protected:
    void formLoad() override
    {
        txtReceipt->setText(QStringLiteral("OR-1"));
        if (m_ownCheck)
            m_loaded.take(*this);
    }

private:
    bool m_ownCheck;
    EntrySnapshot m_loaded;
};

class TypedWork : public ::testing::Test {
protected:
    void TearDown() override { discardForms(); }
    ScriptedDesktop d;

    frmEntry& shown(bool ownCheck = false)
    {
        auto* f = new frmEntry(ownCheck);
        f->showModeless();
        QApplication::setActiveWindow(f);
        return *f;
    }
};

} // namespace

TEST_F(TypedWork, EscapeAndTheCloseBoxAskOnceWhenTypedWorkWouldBeLost)
{
    struct Case {
        const char* what;
        bool ownCheck;
        std::function<void(frmEntry&)> change;
        bool asks;
    };
    const auto type = [](QWidget* box, const char* keys) {
        box->setFocus();
        QTest::keyClicks(box, QLatin1String(keys));
    };
    const Case cases[] = {
        {"nothing typed", false, [](frmEntry&) {}, false},
        {"a box beside the grid typed into", false, [&](frmEntry& f) { type(f.txtReceipt, "7"); }, true},
        {"the window's own code filled a box", false, [](frmEntry& f) { f.txtReceipt->setText(QStringLiteral("OR-2")); }, false},
        {"typed, then typed back", false, [&](frmEntry& f) {
             type(f.txtReceipt, "7");
             QTest::keyClick(f.txtReceipt, Qt::Key_Backspace);
         }, false},
        {"a cell typed into through its editor", false, [&](frmEntry& f) {
             type(f.cellEditor, "5");
             f.grid->setItem(0, 1, new QTableWidgetItem(QStringLiteral("5")));
         }, true},
        {"typed, then saved", false, [&](frmEntry& f) {
             type(f.txtReceipt, "7");
             entriesSaved(f);
         }, false},
        {"its own check asks, and only once", true, [&](frmEntry& f) { type(f.txtReceipt, "7"); }, true},
    };
    struct Leave {
        const char* how;
        std::function<void(frmEntry&)> leave;
    };
    const Leave leaves[] = {
        {"Escape", [](frmEntry& f) { QTest::keyClick(f.txtReceipt, Qt::Key_Escape); }},
        {"the close box", [](frmEntry& f) { f.close(); }},
    };
    for (const Leave& l : leaves)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(l.how) + ": " + c.what);
            frmEntry& f = shown(c.ownCheck);
            c.change(f);
            const QString typed = f.txtReceipt->text();
            d.boxes.shown.clear();
            if (c.asks)
                d.boxes.answer(Answer::No);
            l.leave(f);
            ASSERT_EQ(d.boxes.shown.size(), c.asks ? 1u : 0u);
            if (!c.asks) {
                EXPECT_FALSE(f.isLoaded()) << "nothing to lose: it closes at once";
                discardForms();
                continue;
            }
            EXPECT_EQ(d.boxes.last().text, kQuestion);
            EXPECT_EQ(d.boxes.last().defaultButton, 1) << "No is the default: a stray Enter keeps the typing";
            EXPECT_TRUE(f.isLoaded()) << "No keeps the window";
            EXPECT_EQ(f.txtReceipt->text(), typed) << "and what was typed";
            d.boxes.answer(Answer::Yes);
            l.leave(f);
            EXPECT_EQ(d.boxes.shown.size(), 2u) << "Yes is asked once";
            EXPECT_FALSE(f.isLoaded()) << "Yes closes it";
            discardForms();
        }
}

TEST_F(TypedWork, TheProgramsEndAsksForEachWindowHoldingTypedWork)
{
    frmEntry& typed = shown();
    typed.txtReceipt->setFocus();
    QTest::keyClicks(typed.txtReceipt, QStringLiteral("7"));
    auto* untouched = new frmEntry;
    untouched->setObjectName(QStringLiteral("frmOther"));
    untouched->showModeless();

    d.boxes.answer(Answer::No);
    EXPECT_FALSE(mayEndProgram(nullptr));
    ASSERT_EQ(d.boxes.shown.size(), 1u) << "only the window typed into is asked about";
    EXPECT_EQ(d.boxes.last().text, kQuestion);
    EXPECT_EQ(d.boxes.last().title, QStringLiteral("Entry"));
    EXPECT_EQ(d.boxes.last().defaultButton, 1) << "No is the default: a stray Enter keeps the program open";
    EXPECT_TRUE(mayEndProgram(&typed)) << "the window ending the program is not asked about";
    EXPECT_EQ(d.boxes.shown.size(), 1u);
    d.boxes.answer(Answer::Yes);
    EXPECT_TRUE(mayEndProgram(nullptr));
    EXPECT_TRUE(typed.isLoaded());
}
