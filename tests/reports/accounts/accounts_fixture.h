#pragma once
// The account-report dialogs on the small demo hospital: the billing component's searches, the
// documents folder of the export, a fixed clock, and what the modal viewer showed.
#include "../../app/report_fixture.h"
#include "app/commands.h"
#include "app/report_viewers.h"
#include "platform/report/format.h"
#include "platform/suite/billing.h"
#include "platform/suite/file_system.h"
#include "reports/accounts/register_commands.h"
#include "support/settle.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace accountstest {

class AccountsReportTest : public reporttest::ReportOutputTest {
protected:
    AccountsReportTest()
    {
        billing.clsSearch.setConnection(user.SQLCONNECTION());
        ModVELK::Billing = &billing;
        ModVELK::FileSystem = &fs;
        ModVELK::HospitalInfo.ClientName = QStringLiteral("DEMO");
        ModVELK::HospitalInfo.CurDate = QStringLiteral("12/10/2026 14:05:09");
        app::commands::clear();
        accounts::registerCommands();
        qputenv("USERPROFILE", profile.path().toLocal8Bit());
        QDir(profile.path()).mkpath(QStringLiteral("My Documents"));
        desktop.clock.set(QDateTime(QDate(2026, 12, 10), QTime(14, 5, 9)));
    }
    ~AccountsReportTest() override
    {
        app::commands::clear();
        qunsetenv("USERPROFILE");
    }

    struct Seen {
        int shown = 0;
        QString caption, file, text;
        QStringList values;
        bool groupTree = false;
    };
    // The viewer of the next print, and what it showed.
    void watchViewer(Seen& seen)
    {
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&seen](QWidget& w) {
            auto& v = static_cast<frmReportViewervbModal&>(w);
            ++seen.shown;
            seen.caption = v.windowTitle();
            seen.file = v.shownReport()->name();
            seen.values = values(*v.shownReport());
            // A report read a part at a time shows its first page before the rest is read: the
            // viewer reads on, as the clerk pages through, before the whole text is taken.
            EXPECT_TRUE(testsupport::settles([&v] { return !v.shownReport()->isLayingOut(); }))
                << "the report was still being read";
            seen.text = reporttest::allText(*v.preview()->document());
            seen.groupTree = v.ShowGroupTree;
        });
    }
    // Runs a menu item whose dialog `windowName` is modal, doing `inside` while it is open.
    template <class T> void whileDialog(const QString& command, const QString& windowName, const std::function<void(T&)>& inside)
    {
        bool ran = false;
        desktop.windows.whileModal(windowName, [&](QWidget& w) {
            ran = true;
            inside(static_cast<T&>(w));
        });
        app::commands::run(command);
        EXPECT_TRUE(ran) << command.toStdString();
    }
    static void activate(QWidget* window)
    {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
    static void click(QAbstractButton* b)
    {
        // An option or a check box reacts to its mark and caption only, not to the whole width it is given.
        const bool option = qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b);
        const QPoint at = option ? QPoint(6, b->height() / 2) : b->rect().center();
        QTest::mouseClick(b, Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    // Types into a box and leaves it with Tab, as the user would.
    static void typeAndLeave(QLineEdit* b, const QString& text)
    {
        activate(b->window());
        b->setFocus(Qt::TabFocusReason);
        b->selectAll();
        QTest::keyClicks(b, text);
        QTest::keyClick(b, Qt::Key_Tab);
        QApplication::processEvents();
    }
    QString scalarText(const QString& sql) { return db.scalar(sql).toString(); }
    // A company of the demo, its name; a business class and its name; a section head, name, title.
    QString someCompany() { return scalarText(QStringLiteral("Select top 1 AccountNum From Build_File..tbCoCompany Order By AccountNum")); }
    QString companyName(const QString& code)
    {
        return scalarText(QStringLiteral("Select Company From Build_File..tbCoCompany Where AccountNum = '%1'").arg(code));
    }

    suite::clsBilling billing;
    suite::FileSystemObject fs;
    QTemporaryDir profile;
};

} // namespace accountstest
