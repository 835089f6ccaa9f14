#pragma once
// The clerk's road through the real program, offscreen: each case starts from a fresh small
// demo database, logs in through the real log-in dialog and start-up, and drives the main
// window and the windows it opens with keys and clicks, while a scripted desktop answers the
// message boxes and file dialogs. A failed check names the step the case was on and shows the
// window as it was then (caption, focused control, last message box), with a screenshot of it
// in the program's output folder.
#include "app/report_output.h"
#include "app/report_viewers.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "app/modvelk.h"
#include "ledger/ledger_commands.h"
#include "ledger/patients_ledger.h"
#include "patients/searcher.h"
#include "platform/db/log.h"
#include "platform/db/trace.h"
#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "platform/suite/connect.h"
#include "platform/suite/login_dialog.h"
#include "program/registrations.h"
#include "platform/ui/form.h"
#include "platform/ui/scripted.h"
#include "statements/statement_of_account.h"
#include "support/db_fixture.h"
#include "support/qt_print.h"
#include "support/settle.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <iostream>

namespace roade2e {

// An amount as a box, cell or report shows it ("1,234.50", "(1,234.50)"), in ten-thousandths.
inline std::int64_t shownAmount(QString shown)
{
    shown = shown.trimmed().remove(QLatin1Char(','));
    const bool negative = shown.startsWith(QLatin1Char('(')) && shown.endsWith(QLatin1Char(')'));
    if (negative)
        shown = shown.mid(1, shown.size() - 2);
    if (shown.isEmpty())
        return 0;
    const std::int64_t v = db::Value(shown).toCurrency().tenThousandths();
    return negative ? -v : v;
}

// What an independent program reads back from a file ("xlsx2csv").
inline QString roadReadBack(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return QStringLiteral("<%1 did not finish>").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Every page of a shown report as text.
inline QString roadPagesText(const report::Document& d)
{
    QString s;
    for (int i = 0; i < d.pageCount(); ++i)
        s += d.pageText(i) + QLatin1Char('\n');
    return s;
}

// `text` (what `where` shows) holds each of `parts`.
inline void expectHolds(const QString& where, const QString& text, const QStringList& parts)
{
    for (const QString& p : parts)
        EXPECT_TRUE(text.contains(p)) << where.toStdString() << " lacks \"" << p.toStdString() << "\":\n" << text.toStdString();
}

class RoadTest;

// Hears every failed check of the running case and shows the case's state beside it.
class RoadFailureWatch : public ::testing::EmptyTestEventListener {
public:
    explicit RoadFailureWatch(RoadTest& test) : m_test(test) {}
    void OnTestPartResult(const ::testing::TestPartResult& result) override;

private:
    RoadTest& m_test;
};

class RoadTest : public testsupport::DbTest {
protected:
    RoadTest()
        : opener([this](const suite::ServerChoice&) -> std::unique_ptr<db::Connection> {
              auto c = std::make_unique<server::EmbeddedConnection>(db.serverPtr());
              recorder = std::make_unique<db::TraceRecorder>(c->trace());
              return c;
          })
    {
        ModVELK::reset();
        // Every folder's commands, as the program registers them.
        app::commands::clear();
        ledger::commands::clear();
        program::registerEveryFolder();
        desktop.clock.set(testsupport::DemoDatabase::demoNow());
        // Read now: while a failure is being recorded, GoogleTest holds the lock this needs.
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_caseName = QStringLiteral("%1.%2").arg(QLatin1String(info->test_suite_name()), QLatin1String(info->name()));
        // A case of a parameterized suite ("Sites/Walk.Case/KTV") names one picture, not folders.
        m_caseName.replace(QLatin1Char('/'), QLatin1Char('.'));
        // A picture left by an earlier run of this case would pass for this run's.
        QFile::remove(QDir(outputFolder()).filePath(m_caseName + QStringLiteral(".png")));
        watch = new RoadFailureWatch(*this);
        ::testing::UnitTest::GetInstance()->listeners().Append(watch);
        // The program's log as the program keeps it, in a folder of the case's own.
        m_logFile = db::installLogFile(m_logFolder.path());
    }
    ~RoadTest() override
    {
        db::uninstallLogFile();
        delete ::testing::UnitTest::GetInstance()->listeners().Release(watch);
        if (QWidget* w = ModVELK::MainWindow())
            w->hide();
        ui::discardForms();
        ModVELK::ReleaseReport();
        ModVELK::reset();
        ModVELK::UpdateLogFile = nullptr;
        ModVELK::ReadDockedList = nullptr;
        app::commands::clear();
        ledger::commands::clear();
    }

public:
    // The step the case is on, named in every failure from here on.
    void step(const QString& name) { m_step = name; }

    // The window the user looks at: the open modal window, else the active one, else the
    // window shown last that is still on the screen, else the main window.
    QWidget* currentWindow() const
    {
        if (QWidget* w = QApplication::activeModalWidget())
            return w;
        if (QWidget* w = QApplication::activeWindow())
            return w;
        for (auto it = desktop.windows.shown.rbegin(); it != desktop.windows.shown.rend(); ++it)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == it->name && w->isVisible())
                    return w;
        return ModVELK::MainWindow();
    }

    // What the log took in as a warning or an error since the last call: a failed statement, a
    // rolled-back save, an error the clerk was shown, or one of Qt's own complaints. The offscreen
    // screen's notes that it cannot raise or resize a window are about the test's screen, not
    // the program, and are passed over.
    QStringList newLogProblems()
    {
        QFile log(m_logFile);
        if (m_logFile.isEmpty() || !log.open(QIODevice::ReadOnly | QIODevice::Text))
            return {QStringLiteral("the log file could not be read: ") + m_logFile};
        log.seek(m_logSeen);
        const QString added = QString::fromUtf8(log.readAll());
        m_logSeen = log.pos();
        QStringList problems;
        static const QRegularExpression level(QStringLiteral("^\\S+ \\S+ (warning|error|fatal) "));
        for (const QString& line : added.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (level.match(line).hasMatch() && !line.contains(QLatin1String("This plugin does not support")))
                problems << line;
        return problems;
    }

    // The state a failure shows: step, window, focused control, last message box; the first
    // failure of a case also saves the window's picture.
    void reportFailure()
    {
        QWidget* w = currentWindow();
        QWidget* focus = QApplication::focusWidget();
        std::cout << "[road] step: " << m_step.toStdString() << "\n[road] window: "
                  << (w ? (w->objectName() + QStringLiteral(" \"") + w->windowTitle() + QLatin1Char('"')).toStdString() : "none")
                  << "\n[road] focus: "
                  << (focus ? (focus->objectName() + QStringLiteral(" (") + QLatin1String(focus->metaObject()->className())
                               + QStringLiteral(") in ") + focus->window()->objectName())
                                  .toStdString()
                            : "none")
                  << "\n[road] last message box: "
                  << (desktop.boxes.shown.empty()
                          ? std::string("none")
                          : (QLatin1Char('"') + desktop.boxes.last().text + QStringLiteral("\" titled \"")
                             + desktop.boxes.last().title + QLatin1Char('"'))
                                .toStdString())
                  << std::endl;
        if (m_shot || !w)
            return;
        m_shot = true;
        const QString folder = outputFolder();
        QDir().mkpath(folder);
        const QString file = QDir(folder).filePath(m_caseName + QStringLiteral(".png"));
        const bool saved = w->grab().save(file);
        std::cout << "[road] screenshot: " << (saved ? file.toStdString() : "could not be saved") << std::endl;
    }

    // Where the failures' pictures go: the folder the program runs in (ctest: the build's
    // tests folder), under "e2e-output".
    static QString outputFolder() { return QDir::current().filePath(QStringLiteral("e2e-output")); }

protected:
    // The log-in dialog as a person fills it: the user ID, Tab, the password, Enter. Queued
    // for the dialog the next start-up shows.
    void logInAs(const QString& userId, const QString& password)
    {
        desktop.windows.whileModal(QStringLiteral("frmLogin"), [this, userId, password](QWidget& w) {
            auto& d = static_cast<suite::LoginDialog&>(w);
            QApplication::setActiveWindow(&d);
            EXPECT_EQ(QApplication::focusWidget(), d.userIdBox()) << "the focus starts on the user ID";
            QTest::keyClicks(d.userIdBox(), userId);
            QTest::keyClick(d.userIdBox(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), d.passwordBox());
            QTest::keyClicks(d.passwordBox(), password);
            QTest::keyClick(d.passwordBox(), Qt::Key_Return);
            loginMessage = d.messageLabel()->text();
        });
    }

    // Start-up as the program runs it, up to the main window.
    app::frmMain& startAs(const QString& userId, const QString& password)
    {
        step(QStringLiteral("log in as ") + userId);
        logInAs(userId, password);
        ModVELK::Main();
        auto* main = ui::loadedForm<app::frmMain>();
        if (!main) {
            ADD_FAILURE() << "no main window after the log-in: " << loginMessage.toStdString();
            throw std::runtime_error("no main window");
        }
        useLaidOutReports();
        return *main;
    }

    // The report folder start-up names lies beside the program (the build's top folder); the
    // test program runs from the build's tests folder, so the run is pointed at the same
    // folder the program uses.
    static void useLaidOutReports()
    {
        const QString binary = qEnvironmentVariable("TALMERON_BINARY_DIR");
        const QString laidOut = QDir(binary).filePath(QStringLiteral("REPORTS_") + ModVELK::HospitalInfo.ClientName);
        if (!binary.isEmpty() && QFileInfo(laidOut).isDir()) {
            ModVELK::ReportPath = QDir::toNativeSeparators(laidOut);
            return;
        }
        QString root = qEnvironmentVariable("TALMERON_SOURCE_DIR");
        if (root.isEmpty())
            root = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../..");
        ModVELK::ReportPath = QDir::toNativeSeparators(QDir::cleanPath(root + QStringLiteral("/reports/files/common")));
    }

    // A menu command as a user reaches it: Alt and the menu's letter (or a click, for a menu
    // without one) opens the menu on the bar, the arrow key opens each submenu along `path`, a
    // click takes the command (last).
    void chooseMenu(app::frmMain& main, const QStringList& path)
    {
        QAction* top = main.menuItem(path.front());
        if (!top || !top->menu())
            throw std::runtime_error("no menu " + path.front().toStdString());
        const qsizetype amp = top->text().indexOf(QLatin1Char('&'));
        QApplication::setActiveWindow(&main);
        auto* bar = main.findChild<QMenuBar*>();
        // The letter opens the first visible menu that has it: a later menu sharing it ("&PXF
        // Reports" after "&Payment Allocation") is clicked, as a clerk does.
        bool shared = false;
        for (QAction* other : bar->actions()) {
            if (other == top)
                break;
            const qsizetype at = other->text().indexOf(QLatin1Char('&'));
            shared = shared || (other->isVisible() && at >= 0 && amp >= 0
                                && other->text().at(at + 1).toLower() == top->text().at(amp + 1).toLower());
        }
        QList<QAction*> along;
        for (int i = 1; i < path.size(); ++i) {
            QAction* item = main.menuItem(path[i]);
            if (!item)
                throw std::runtime_error("no menu item " + path[i].toStdString());
            along << item;
        }
        if (amp < 0 || shared) {
            // A menu without a letter of its own ("Rental") is opened with a click on the bar.
            chooseOnBar(bar, QList<QAction*>{top} + along);
            return;
        }
        QTest::keyClick(&main, top->text().at(amp + 1).toLower().toLatin1(), Qt::AltModifier);
        chooseAlong(along);
    }

    // A command of a window's own menu bar, each menu along `path` reached with the mouse: a
    // click on the bar opens the first, the arrow key each submenu, a click takes the command.
    static void chooseOnBar(QMenuBar* bar, const QList<QAction*>& path)
    {
        QAction* top = path.front();
        if (bar->window())
            QApplication::setActiveWindow(bar->window());
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
        if (!testsupport::settles([&] { return QApplication::activePopupWidget() == top->menu(); }))
            throw std::runtime_error("the menu did not open at " + top->objectName().toStdString());
        chooseAlong(path.mid(1));
    }

    // The items along `path` in the open popup menu: the pointer on each submenu and the arrow
    // key open it, a click takes the last item.
    static void chooseAlong(const QList<QAction*>& path)
    {
        for (QAction* item : path) {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!popup)
                throw std::runtime_error("the menu did not open at " + item->objectName().toStdString());
            EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
            if (item->menu()) {
                QTest::mouseMove(popup, popup->actionGeometry(item).center());
                popup->setActiveAction(item);
                QTest::keyClick(popup, Qt::Key_Right);
                if (!testsupport::settles([&] { return QApplication::activePopupWidget() == item->menu(); }))
                    throw std::runtime_error("the submenu did not open at " + item->objectName().toStdString());
            } else {
                QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(item).center());
            }
        }
    }

    // A text typed into a box as a clerk types it: into the box, over what it holds, then the
    // key that leaves it (Tab, Enter), if any.
    static void typeInto(QLineEdit* box, const QString& text, Qt::Key leave = Qt::Key_unknown)
    {
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
        if (leave != Qt::Key_unknown)
            QTest::keyClick(box, leave);
    }

    // A date typed into a picker ("MM/dd/yyyy") as a clerk types it: back into it with
    // Shift+Tab, which selects the year, the year; into it with Tab, which selects the month, the
    // month and the day (a full part moves on to the next by itself). The year goes first so
    // that no date on the way leaves a picker that ends today.
    static void typeDate(QDateEdit* picker, const QDate& date)
    {
        EXPECT_EQ(picker->displayFormat(), "MM/dd/yyyy") << picker->objectName().toStdString();
        const auto into = [picker](Qt::FocusReason reason) {
            if (picker->hasFocus())
                picker->clearFocus();
            picker->setFocus(reason);
        };
        into(Qt::BacktabFocusReason);
        QTest::keyClicks(picker, date.toString(QStringLiteral("yyyy")));
        into(Qt::TabFocusReason);
        QTest::keyClicks(picker, date.toString(QStringLiteral("MMdd")));
        EXPECT_EQ(picker->date().toString(Qt::ISODate), date.toString(Qt::ISODate))
            << "typed into " << picker->objectName().toStdString();
    }

    static patients::frmSearcher& dockedList()
    {
        auto* pane = ui::loadedForm<patients::frmSearcher>();
        if (!pane)
            throw std::runtime_error("the docked patient list is not loaded");
        return *pane;
    }

    // A search in the docked list as typed: the kind, the text over the box's hint, Enter.
    void searchDockedList(const QString& kind, const QString& text)
    {
        patients::frmSearcher& pane = dockedList();
        auto* combo = pane.control<QComboBox>(QStringLiteral("cboSearch"));
        combo->setCurrentIndex(combo->findText(kind));
        EXPECT_EQ(combo->currentText(), kind);
        QLineEdit* box = pane.control<QLineEdit>(QStringLiteral("txtSearch"));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
        QTest::mouseClick(pane.control<QPushButton>(QStringLiteral("cmdFind")), Qt::LeftButton);
    }
    static QTreeWidget* dockedRows() { return dockedList().control<QTreeWidget>(QStringLiteral("lvwLookUp")); }

    // Runs `script` on the ledger the next command opens.
    void whileLedger(const std::function<void(ledger::frmPatientsLedger&)>& script)
    {
        desktop.windows.whileModal(QStringLiteral("frmPatientsLedger"), [this, script](QWidget& w) {
            const QString outer = m_step;
            step(outer + QStringLiteral(": in the ledger"));
            QApplication::setActiveWindow(&w);
            script(static_cast<ledger::frmPatientsLedger&>(w));
            step(outer + QStringLiteral(": the ledger closed"));
        });
    }
    static QString ledgerBox(ledger::frmPatientsLedger& l, const char* name, int index = -1)
    {
        return l.control<QLineEdit>(QLatin1String(name), index)->text();
    }
    static QPushButton* ledgerButton(ledger::frmPatientsLedger& l, int i)
    {
        return l.control<QPushButton>(QStringLiteral("cmdOptions"), i);
    }

    // The detailed statement with running balance as the viewer shows it.
    struct RoadStatement {
        QString caption, file, text;
        int pages = 0;
        // The balance the last detail line runs to, as shown ("(1,234.50)" when negative).
        QString lastRunningBalance() const
        {
            QString last;
            for (const QString& line : text.split(QLatin1Char('\n')))
                if (QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}")).match(line.trimmed()).hasMatch())
                    last = line.trimmed();
            return last.section(QLatin1Char('\t'), -1);
        }
        // The figure of the "Balance:" line, the statement's total.
        QString balanceLine() const
        {
            for (const QString& line : text.split(QLatin1Char('\n')))
                if (line.startsWith(QLatin1String("Balance:")))
                    return line.section(QLatin1Char('\t'), -1);
            return {};
        }
    };
    // From the ledger: "Statement of Account", then a click on "With Running Balance"; the viewer
    // it opens is read into `into`, and `inViewer` runs while it is open.
    void viewRunningBalance(ledger::frmPatientsLedger& l, RoadStatement& into,
                            const std::function<void(frmReportViewervbModal&)>& inViewer = {})
    {
        const QString outer = m_step;
        desktop.windows.whileModal(QStringLiteral("frmStatementOfAccountOptions"), [&, outer](QWidget& w) {
            step(outer + QStringLiteral(": in \"Statement of Account\""));
            auto& s = static_cast<statements::frmStatementOfAccountOptions&>(w);
            QApplication::setActiveWindow(&s);
            auto* running = s.control<QRadioButton>(QStringLiteral("optOptions"), 6);
            EXPECT_EQ(running->text(), "With Running Balance                F&6");
            desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&, outer](QWidget& v) {
                step(outer + QStringLiteral(": in the statement's viewer"));
                auto& viewer = static_cast<frmReportViewervbModal&>(v);
                into.caption = viewer.windowTitle();
                into.file = viewer.shownReport()->definition().name;
                into.pages = viewer.preview()->document()->pageCount();
                into.text.clear();
                for (int i = 0; i < into.pages; ++i)
                    into.text += viewer.preview()->document()->pageText(i) + QLatin1Char('\n');
                if (inViewer)
                    inViewer(viewer);
            });
            step(outer + QStringLiteral(": click \"With Running Balance\""));
            QTest::mouseClick(running, Qt::LeftButton);
        });
        step(outer + QStringLiteral(": press \"Statement of Account\""));
        QTest::mouseClick(ledgerButton(l, 0), Qt::LeftButton);
        step(outer);
    }

    QString scalarText(const QString& sql) { return db.scalar(sql).text().trimmed(); }
    QString boxTexts() const { return desktop.boxes.texts().join(QLatin1Char('|')); }

    ui::ScriptedDesktop desktop;
    std::unique_ptr<db::TraceRecorder> recorder;
    suite::ScopedConnectionOpener opener;
    QString loginMessage;
    RoadFailureWatch* watch = nullptr;

private:
    QTemporaryDir m_logFolder;
    QString m_logFile;
    qint64 m_logSeen = 0;
    QString m_caseName;
    QString m_step = QStringLiteral("before the log-in");
    bool m_shot = false;
};

inline void RoadFailureWatch::OnTestPartResult(const ::testing::TestPartResult& result)
{
    if (result.failed())
        m_test.reportFailure();
}

} // namespace roade2e
