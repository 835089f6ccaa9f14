// A box's leave check: a refusal keeps the focus and cancels the click that moved it.
#include "platform/ui/leave_check.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each test starts with the focus in an empty box, which the check refuses to let go until its
// text is "ok". The counters tell a check that was never asked from one that passed.
class LeaveCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        box = new QLineEdit(window.get());
        next = new QLineEdit(window.get());
        save = new QPushButton("&Save", window.get());
        cancel = new QPushButton("&Cancel", window.get());
        // The casts give the braced list a single element type, which the loop needs.
        for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(next), static_cast<QWidget*>(save),
                           static_cast<QWidget*>(cancel)})
            layout->addWidget(w);
        QObject::connect(save, &QPushButton::clicked, [this] { ++saves; });
        QObject::connect(cancel, &QPushButton::clicked, [this] { ++cancels; });
        // Counting inside the check records each time it is asked, whatever it answers; cancel is
        // listed as exempt.
        new ui::LeaveCheck(box, [this] { ++checks; return box->text() == "ok"; }, {cancel});
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        box->setFocus(Qt::TabFocusReason);
    }

    // Owns the widgets below, which are its children and are destroyed with it.
    std::unique_ptr<QWidget> window;
    QLineEdit* box = nullptr;
    QLineEdit* next = nullptr;
    QPushButton* save = nullptr;
    QPushButton* cancel = nullptr;
    int checks = 0, saves = 0, cancels = 0;
};

TEST_F(LeaveCheckTest, ARefusalKeepsTheFocusAndSwallowsTheClick)
{
    QTest::keyClick(box, Qt::Key_Tab);
    // Runs pending events so that a focus change still queued takes effect before it is read.
    QApplication::processEvents();
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(QApplication::focusWidget(), box);

    QTest::mouseClick(save, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(QApplication::focusWidget(), box);

    box->setText("ok");
    // With "ok" in the box the third check passes, so the click arrives and the focus stays on the
    // button.
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(checks, 3);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(QApplication::focusWidget(), save);
}

TEST_F(LeaveCheckTest, CancelAndTheProgramsOwnMovesSkipTheCheck)
{
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(cancels, 1);
    box->setFocus(Qt::TabFocusReason);
    // setFocus() without an argument passes Qt::OtherFocusReason, unlike a Tab or a click. The box
    // is still empty, so a check would have refused and raised the count.
    next->setFocus(); // the program moves the focus
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(QApplication::focusWidget(), next);
}

} // namespace
