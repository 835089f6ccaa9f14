// Every command the program can run, walked with the commands registered as the program's main
// registers them: the main menu, the toolbar and its drop-downs, the second report menu, the
// ledger's buttons and popup menus, the statement window's menus and the list of patients' form
// types, at the demo site and again at each site whose rules show items of their own; at the
// demo also the access prompt's jobs and the master search of the two windows that offer it.
// Each command opens its window (or its report), a window it leaves open closes with Escape, and
// it leaves nothing in the log as a warning or an error. At the demo, before a window closes, each
// box and date picker of it the clerk can type into is typed into, and Escape must ask before the
// typing is lost. No command may answer "This function is
// not available yet.", the command table's answer for a name nobody registered.
#include "app/commands.h"
#include "app/main_window.h"
#include "app/modvelk.h"
#include "ledger/ledger_commands.h"
#include "ledger/ledger_menus.h"
#include "patients/ar_registration.h"
#include "patients/lookup.h"
#include "patients/patient_profile.h"
#include "reports/period/additional_reports.h"
#include "road_fixture.h"
#include "statements/statement_of_account.h"
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QToolBar>
#include <map>

using namespace roade2e;
using ledger::frmPatientsLedger;

namespace {

// The windows Escape leaves open on purpose: in the disbursement window it would press the
// Check tab's "Generate", emptying both lists and losing the rows the clerk had excluded.
const QStringList kEscapeKeepsOpen{QStringLiteral("frmPerDoctorPerOR")};

// The names, one to a line.
QString listed(const QStringList& names)
{
    QString out;
    for (const QString& n : names)
        out += QStringLiteral("    ") + n + QLatin1Char('\n');
    return out;
}

class CommandWalk : public RoadTest {
protected:
    // Runs one command and notes it when it answers that it is not available yet; then closes
    // what it left open, except the windows in `keep`.
    void walk(const QString& name, const std::function<void()>& run, const QStringList& keep)
    {
        step(name);
        const size_t before = desktop.boxes.shown.size();
        if (typeIntoBoxes)
            // The first modal window the command opens is typed into while it is open.
            desktop.windows.whileModal([this, name](QWidget& w) {
                auto* f = qobject_cast<ui::Form*>(&w);
                if (!f || typedWindows.contains(f->objectName()) || kEscapeKeepsOpen.contains(f->objectName()))
                    return;
                typedWindows << f->objectName();
                QApplication::setActiveWindow(f);
                typeIntoEachBox(name, *f);
            });
        run();
        if (typeIntoBoxes)
            desktop.windows.dropScripts(); // a command that opened no modal window
        bool answeredNotAvailable = false;
        for (size_t i = before; i < desktop.boxes.shown.size(); ++i)
            if (desktop.boxes.shown[i].text == QLatin1String(app::commands::notAvailableText)) {
                unavailable << name;
                answeredNotAvailable = true;
                break;
            }
        ++walked;
        // A command without its window also logs that as an error: it is counted in `unavailable`
        // already.
        for (const QString& problem : newLogProblems())
            if (!answeredNotAvailable)
                logged << name + QStringLiteral(": ") + problem;
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        const QStringList always{QStringLiteral("frmMain"), QStringLiteral("frmSearcher")};
        // A window the command left open closes with Escape, as a clerk closes it.
        for (ui::Form* f : ui::loadedForms())
            if (!always.contains(f->objectName()) && !keep.contains(f->objectName()) && f->isVisible()) {
                QApplication::setActiveWindow(f);
                if (typeIntoBoxes && !kEscapeKeepsOpen.contains(f->objectName()) && !typedWindows.contains(f->objectName())) {
                    typedWindows << f->objectName();
                    typeIntoEachBox(name, *f);
                }
                if (!f->isVisible())
                    continue;
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus && focus->window() == f ? focus : static_cast<QWidget*>(f), Qt::Key_Escape);
                if (f->isVisible() && !kEscapeKeepsOpen.contains(f->objectName()))
                    stayed << name + QStringLiteral(": ") + f->objectName();
            }
        for (ui::Form* f : ui::loadedForms())
            if (!always.contains(f->objectName()) && !keep.contains(f->objectName()))
                f->unload();
        ModVELK::ReleaseReport();
    }

    // Types into each box and each date picker of the window the clerk can type into, one at a
    // time: Escape must ask "exit w/o saving?", and No must keep the window and the typing. The
    // box then gets its text back, so that the next box is asked about alone.
    void typeIntoEachBox(const QString& command, ui::Form& f)
    {
        boxesSeen = desktop.boxes.shown.size();
        for (QLineEdit* box : f.findChildren<QLineEdit*>()) {
            if (!f.isVisible() || !f.isLoaded())
                return;
            // A date or list box's own line is typed through its box; a grid's cell editor is the grid's.
            if (box->window() != &f || !box->isVisible() || !box->isEnabled() || box->isReadOnly() ||
                qobject_cast<QAbstractSpinBox*>(box->parentWidget()) || qobject_cast<QComboBox*>(box->parentWidget()) ||
                box->property("talmeronCellEditor").toBool())
                continue;
            const QString before = box->text();
            box->setFocus();
            for (const QString& key : {QStringLiteral("7"), QStringLiteral("A")}) {
                QTest::keyClicks(box, key);
                if (box->text() != before)
                    break;
            }
            escapeMustAsk(command, f, *box, [box] { return box->text(); }, before, [box, before] { box->setText(before); });
        }
        for (QDateEdit* picker : f.findChildren<QDateEdit*>()) {
            if (!f.isVisible() || !f.isLoaded())
                return;
            if (picker->window() != &f || !picker->isVisible() || !picker->isEnabled() || picker->isReadOnly())
                continue;
            // A whole date a month back, typed in the picker's own order of parts.
            const QDate before = picker->date();
            QString format = picker->displayFormat();
            format.remove(QRegularExpression(QStringLiteral("[^A-Za-z]")));
            picker->setFocus();
            QTest::keyClicks(picker, before.addMonths(-1).toString(format));
            escapeMustAsk(command, f, *picker, [picker] { return picker->text(); }, before.toString(picker->displayFormat()),
                          [picker, before] { picker->setDate(before); });
        }
    }

    // The typing just made into `box` (or none, when it shows `before`): Escape must ask, and No
    // must keep the window and what was typed. `restore` puts the box back as it was.
    void escapeMustAsk(const QString& command, ui::Form& f, QWidget& box, const std::function<QString()>& shown,
                       const QString& before, const std::function<void()>& restore)
    {
        const QString question = QStringLiteral("Are you sure you want to exit w/o saving?");
        const QString where = command + QStringLiteral(": ") + f.objectName() + QLatin1Char('.') + box.objectName();
        if (shown() == before || desktop.boxes.shown.size() != boxesSeen) {
            // A box that takes neither, or one whose key opened a question of its own.
            boxesSeen = desktop.boxes.shown.size();
            restore();
            return;
        }
        const QString typed = shown();
        desktop.boxes.answer(ui::Answer::No);
        QTest::keyClick(&box, Qt::Key_Escape);
        const bool asked = desktop.boxes.shown.size() > boxesSeen && desktop.boxes.last().text == question;
        boxesSeen = desktop.boxes.shown.size();
        if (!asked) {
            desktop.boxes.queue.clear();
            // A window whose Escape leaves it open (the monthly summary) keeps the typing too.
            if (!f.isLoaded() || !f.isVisible() || shown() != typed)
                lost << where;
        } else if (!f.isLoaded() || shown() != typed) {
            lost << where + QStringLiteral(" (No lost the typing)");
        }
        if (f.isLoaded())
            restore();
        ++typedBoxes[QLatin1String(box.metaObject()->className())];
    }

    // The leaf items of a menu tree that the site shows, in menu order.
    static void leaves(QMenu* menu, const std::function<bool(QAction*)>& shown, QList<QAction*>& out)
    {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || a->objectName().isEmpty() || !shown(a))
                continue;
            if (a->menu())
                leaves(a->menu(), shown, out);
            else
                out << a;
        }
    }

    // The main menu as the site shows it and the toolbar's buttons and drop-down choices; File >
    // Exit ends the run and is left out.
    void walkMenuAndToolbar(app::frmMain& main)
    {
        QList<QAction*> items;
        for (QAction* top : main.findChild<QMenuBar*>()->actions())
            if (top->menu() && main.isShown(top->objectName()))
                leaves(top->menu(), [&](QAction* a) { return main.isShown(a->objectName()); }, items);
        ASSERT_GT(items.size(), 50);
        for (QAction* a : items) {
            if (a->objectName() == QLatin1String("mnuExit"))
                continue;
            walk(a->objectName(), [a] { a->trigger(); }, {});
        }
        for (int position = 1; position <= 18; ++position) {
            QAction* b = main.toolbarButton(position);
            if (!b || b->isSeparator() || !b->isVisible())
                continue;
            if (b->menu()) {
                for (QAction* choice : b->menu()->actions())
                    walk(QStringLiteral("Toolbar1.") + choice->objectName(), [choice] { choice->trigger(); }, {});
            } else {
                walk(QStringLiteral("Toolbar1.") + b->objectName(), [b] { b->trigger(); }, {});
            }
        }
    }

    // A discharged in-patient admission with a receivable account and lines, chosen in the
    // docked list (its single hit opens the ledger, closed at once).
    struct Admission {
        QString idnum, hospNum;
    };
    Admission selectAdmission()
    {
        const QString idnum = scalarText(QStringLiteral(
            "Select min(V.IDNum) From Billing..tbVelkMaster V Join Patient_Data..tbPatient P On P.IDNum = V.IDNum "
            "Where P.DcrDate is not null And Exists (Select 1 From Billing..tbVelkTransactions T Where T.IDNum = V.IDNum)"));
        EXPECT_FALSE(idnum.isEmpty());
        const QString hospNum = scalarText(QStringLiteral("Select HospNum From Billing..tbVelkMaster Where IDNum = '%1'").arg(idnum));
        step(QStringLiteral("select the admission in the docked list"));
        searchDockedList(QStringLiteral("Admission #"), idnum);
        EXPECT_EQ(ModVELK::GetSelectedPatient(), true);
        return {idnum, hospNum};
    }

    // The second report menu, the ledger of the admission with its buttons, popup menus and the
    // statement window's menus, and the list of patients under each form type.
    void walkReportMenuLedgerAndLists(const Admission& admission)
    {
        const QString& idnum = admission.idnum;
        const QString& hospNum = admission.hospNum;
        // The second report menu: every item, those its site hides included, each from a freshly
        // opened menu since some close it.
        for (const period::AdditionalReportItem& item : period::additionalReportItems())
            walk(QStringLiteral("frmAdditionalReports.") + QLatin1String(item.name), [&item] {
                period::OpenAdditionalReports();
                ui::form<period::frmAdditionalReports>().item(QLatin1String(item.name))->trigger();
            }, {});

        // The ledger: its buttons, its popup menus and, from its first button, the statement window's
        // menus. "Next Patient" unloads the ledger and goes last; "Close" only closes it.
        const QStringList inLedger{QStringLiteral("frmPatientsLedger")};
        whileLedger([&](frmPatientsLedger& l) {
            for (int i = 0; i <= 18; ++i) {
                const QString name = QStringLiteral("cmdOptions_%1").arg(i);
                if (i == 0 || i == 7 || i == 9)
                    continue;
                walk(QStringLiteral("frmPatientsLedger.") + name, [&] { ledger::commands::run(name, l); }, inLedger);
            }
            EXPECT_TRUE(ledger::commands::has(QStringLiteral("cmdOptions_9")));
            for (const char* menu : {"mnuReceivableLedger", "mnuReports", "mnuCon"})
                for (QAction* a : ledger::ledgerMenu(l, QLatin1String(menu))->actions())
                    walk(QStringLiteral("frmPatientsLedger.") + a->objectName(), [a] { a->trigger(); }, inLedger);

            desktop.windows.whileModal(QStringLiteral("frmStatementOfAccountOptions"), [&](QWidget& w) {
                const QStringList inStatement{QStringLiteral("frmPatientsLedger"), QStringLiteral("frmStatementOfAccountOptions")};
                QList<QAction*> statementItems;
                for (QAction* top : w.findChild<QMenuBar*>()->actions())
                    if (top->menu())
                        leaves(top->menu(), [](QAction*) { return true; }, statementItems);
                EXPECT_FALSE(statementItems.isEmpty());
                for (QAction* a : statementItems)
                    walk(QStringLiteral("frmStatementOfAccountOptions.") + a->objectName(), [a] { a->trigger(); }, inStatement);
            });
            walk(QStringLiteral("frmPatientsLedger.cmdOptions_0"), [&] { ledger::commands::run(QStringLiteral("cmdOptions_0"), l); },
                 inLedger);
            walk(QStringLiteral("frmPatientsLedger.cmdOptions_7"), [&] { ledger::commands::run(QStringLiteral("cmdOptions_7"), l); },
                 {});
        });
        step(QStringLiteral("open the ledger"));
        app::commands::run(QStringLiteral("OpenSelectedLedger"));

        // The list of patients: a choice of the admission under each form type opens its window.
        const std::pair<const char*, const char*> formTypes[] = {
            {"Patient's Ledger", "frmPatientsLedger"},
            {"Manual Posting", "frmManualPosting"},
            {"Transaction Entry", "frmTransactionEntry"},
            {"Transaction Correction Entry", "frmTransactionEntry"},
            {"List Of AR Entries", "frmReportViewervbModal"},
            {"Zoning Entry", "frmZoningEntry"},
            {"Update Account Number", "frmUpDateAccountNum"},
        };
        for (const auto& [formType, window] : formTypes) {
            const size_t shownBefore = desktop.windows.shown.size();
            walk(QStringLiteral("frmLookUp.") + QLatin1String(formType), [&] {
                auto& list = ui::form<patients::frmLookUp>();
                list.FormType = QLatin1String(formType);
                list.SearchCriteria = hospNum;
                desktop.windows.whileModal(QStringLiteral("frmLookUp"), [&](QWidget& w) {
                    auto& f = static_cast<patients::frmLookUp&>(w);
                    auto* grid = f.control<QTableWidget>(QStringLiteral("grdLookup"));
                    for (int row = 0; row < grid->rowCount(); ++row)
                        if (grid->item(row, 9) && grid->item(row, 9)->text().trimmed() == idnum)
                            grid->setCurrentCell(row, 1);
                    ASSERT_GE(grid->currentRow(), 0) << "the admission is in the list";
                    f.Choose();
                });
                list.showModal();
            }, {});
            bool opened = false;
            for (size_t i = shownBefore; i < desktop.windows.shown.size(); ++i)
                opened = opened || desktop.windows.shown[i].name == QLatin1String(window);
            EXPECT_TRUE(opened) << formType << " opens " << window;
        }
    }

    QStringList unavailable;
    QStringList logged; // what each command left in the log as a warning or an error
    QStringList stayed; // the windows Escape did not close
    bool typeIntoBoxes = false;
    QStringList typedWindows; // each window is typed into once, at its first opening
    QStringList lost;         // the boxes whose typing Escape dropped without asking
    std::map<QString, int> typedBoxes; // how many boxes of each kind were typed into
    size_t boxesSeen = 0;
    int walked = 0;
};

TEST_F(CommandWalk, EveryCommandOpensItsWindowAndLeavesNothingInTheLog)
{
    app::frmMain& main = startAs(QStringLiteral("DEMO"), QStringLiteral("demo"));
    const Admission admission = selectAdmission();
    typeIntoBoxes = true;
    walkMenuAndToolbar(main);
    typeIntoBoxes = false; // the ledger's and the lists' walks script their own windows
    walkReportMenuLedgerAndLists(admission);

    // The access prompt's jobs, as it runs them once the code is right.
    for (const char* job : {"Transfer Old Transactions", "Purging", "Recompute AR - In Patient", "Recompute AR - Out Patient"})
        walk(QStringLiteral("frmTransferPassword.") + QLatin1String(job), [job] { app::commands::run(QLatin1String(job)); }, {});

    // The master search of the patient profile and of the beginning-balance registration.
    desktop.windows.whileModal(QStringLiteral("frmPatientProfile"), [&](QWidget& w) {
        walk(QStringLiteral("frmPatientProfile.cmdBuild_4"),
             [&] { static_cast<ui::Form&>(w).control<QPushButton>(QStringLiteral("cmdBuild"), 4)->click(); },
             {QStringLiteral("frmPatientProfile")});
    });
    step(QStringLiteral("File > Masterfile > New"));
    app::commands::run(QStringLiteral("mnuCompanyProfileNew"));
    step(QStringLiteral("File > Manual Posting > New"));
    app::commands::run(QStringLiteral("mnuManualPostingNew"));
    auto* registration = ui::loadedForm<frmARRegistration>();
    ASSERT_NE(registration, nullptr);
    walk(QStringLiteral("frmARRegistration.cmdBuild_1"),
         [&] { registration->control<QPushButton>(QStringLiteral("cmdBuild"), 1)->click(); }, {});

    EXPECT_GT(walked, 100);
    unavailable.sort();
    EXPECT_EQ(unavailable, QStringList()) << "\"not available\" at the demo site:\n" << listed(unavailable).toStdString();
    EXPECT_TRUE(logged.isEmpty()) << logged.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(stayed.isEmpty()) << "Escape did not close:\n" << stayed.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(typedWindows.size(), 50);
    EXPECT_GT(typedBoxes[QStringLiteral("QDateEdit")], 20) << "the date pickers were walked too";
    EXPECT_TRUE(lost.isEmpty()) << "Escape lost the typing without asking:\n" << listed(lost).toStdString();
}

// The sites whose rules show other menu items and toolbar buttons than the demo's: every command
// walked again at each, on a fresh demo set to that site before the log-in, none answering "not
// available".
class CommandWalkAtSite : public CommandWalk, public ::testing::WithParamInterface<const char*> {};

TEST_P(CommandWalkAtSite, EveryCommandOpensItsWindowAndLeavesNothingInTheLog)
{
    const QString site = QLatin1String(GetParam());
    db.server().execute(QStringLiteral("Update Patient_Data..tbHospitalInfo Set ClientName = '%1'").arg(site));
    app::frmMain& main = startAs(QStringLiteral("DEMO"), QStringLiteral("demo"));
    ASSERT_EQ(ModVELK::HospitalInfo.ClientName, site);
    const Admission admission = selectAdmission();
    walkMenuAndToolbar(main);
    walkReportMenuLedgerAndLists(admission);
    unavailable.sort();
    EXPECT_EQ(unavailable, QStringList()) << "answers \"not available\" for:\n" << listed(unavailable).toStdString();
    EXPECT_TRUE(logged.isEmpty()) << logged.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(stayed.isEmpty()) << "Escape did not close:\n" << stayed.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(SitesWithItemsOfTheirOwn, CommandWalkAtSite, ::testing::Values("KTV", "RWZ", "PXF", "JQU", "ZEKPO", "FURAQ"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
