// Charge entry on the 100,000-patient demo: one whole "LB" line typed by key events (the exam
// found by its exact code, priced by the room's class, quantity 2, the total), and the
// posted-charges chooser of an admission given 5,000 extra lines, filled and closed. Targets:
// under 30 ms for the line, under 300 ms for the chooser.
//
// The demo database is made once per run in a temporary folder (about half a minute).
#include "app/modvelk.h"
#include "ledger/transaction_entry.h"
#include "platform/db/value.h"
#include "demo_database.h"
#include "unattended.h"
#include "platform/server/demo/demo.h"
#include "platform/server/engine/server.h"
#include "platform/suite/billing.h"
#include "platform/suite/code_search.h"
#include "platform/suite/connect.h"
#include "platform/suite/current_user.h"
#include "platform/suite/patient_search.h"
#include "platform/ui/form.h"
#include "platform/ui/scripted.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Drives the charge entry form and the posted-charges chooser as a user would, against one
// discharged admission. World fills the database, logs in and hands its search, billing and code
// objects to the ModVELK globals, from which the application code picks them up. The typing
// benchmark sends key events to the grid's editor and checks that the line was completed. The
// chooser benchmark calls the billing object directly and has a scripted desktop close the modal
// window. Both reach the same World through world(), which must outlive the forms.
struct World {
    QTemporaryDir dir;
    std::shared_ptr<server::Server> server;
    std::unique_ptr<suite::ScopedConnectionOpener> opener;
    suite::clsCurrentUser user;
    suite::clsPatientSearch patientSearch;
    suite::clsBilling billing;
    suite::clsCodeSearch codeSearch;
    QString admission, hospNum, lab;

    World()
    {
        server = bench::openDemoCopy(dir, 100000);
        const auto rs = server->execute(QStringLiteral(
            "Select top 1 V.IDNum, V.HospNum From Billing..tbVelkMaster V, Patient_Data..tbPatient P "
            "Where P.IDNum = V.IDNum and P.DcrDate is not null Order By V.IDNum"));
        admission = rs.front().rows().at(0)[0].text();
        hospNum = rs.front().rows().at(0)[1].text();
        // The smallest LB exam code serves twice: as the item of the 5,000 posted lines and as the
        // code typed into the grid.
        lab = server->execute(QStringLiteral("Select min(ItemID) From Build_File..tbCoRevenueItem Where RevenueID = 'LB' and isExam = 1"))
                  .front().rows().at(0)[0].text();
        server->begin();
        for (int i = 0; i < 5000; ++i)
            server->run(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, "
                                       "ItemID, Quantity, Amount, DrCr, TransDate) values ('I', ?, ?, ?, 'LB', ?, 1, ?, 'D', GetDate())"),
                        {admission, hospNum, QStringLiteral("B%1").arg(i), lab, db::Value(db::Currency::fromTenThousandths((100 + i % 900) * 10000LL))});
        server->commit();

        // The opener comes before logIn, which connects through it; the connection string taken
        // from the user afterwards is what the search and billing objects are set up with.
        opener = std::make_unique<suite::ScopedConnectionOpener>(
            [this](const suite::ServerChoice&) -> std::unique_ptr<db::Connection> {
                return std::make_unique<server::EmbeddedConnection>(server);
            });
        user.logIn(QStringLiteral("DEMO"), QStringLiteral("demo"), suite::ServerChoice{});
        ModVELK::CurrentUser = &user;
        ModVELK::EmployeeCode = QStringLiteral("DEMO");
        const QString cs = user.SQLCONNECTION()->connectionString();
        patientSearch.InitConnection(cs, QString());
        ModVELK::PatientSearch = &patientSearch;
        // These two point at objects reached through patientSearch, so they are valid for as long
        // as it lives.
        ModVELK::PatientClass = &patientSearch.PatientClass();
        ModVELK::Admission = &patientSearch.Admission();
        billing.InitConnection(cs);
        ModVELK::Billing = &billing;
        codeSearch.setConnection(user.SQLCONNECTION());
        ModVELK::CodeSearch = &codeSearch;
    }
};

World& world()
{
    static World w;
    return w;
}

// sendEvent delivers at once, so the widget has handled both the press and the release when this
// returns, and no event loop has to run between keys.
void press(QWidget* w, int key, const QString& text = QString())
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &up);
}

void typeText(QWidget* w, const QString& text)
{
    // Letters and digits get their Qt key code by offset: 'b' becomes Key_A + 1 and '2' becomes
    // Key_0 + 2. Other characters go with key 0 and are carried by their text alone. The text
    // keeps the case given, though the key code is that of the capital.
    for (const QChar c : text)
        press(w, c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.isDigit() ? Qt::Key_0 + (c.unicode() - '0') : 0,
              QString(c));
}

void BM_TypeOneLabLine(benchmark::State& state)
{
    // The first call to world() makes the demo, so it stands above the loop, where the clock is
    // not yet running.
    World& w = world();
    ui::ScriptedDesktop desktop;
    auto& f = ui::form<ledger::frmTransactionEntry>();
    f.HospNum = w.hospNum;
    f.AdmissionNumber = w.admission;
    f.FormType = QStringLiteral("Transaction Entry");
    f.load();
    ctlLineGrid& g = *f.grid();
    // The same editor is used for the whole line, so one pointer serves as the entry moves from
    // cell to cell.
    QLineEdit* box = g.editor();
    for (auto _ : state) {
        // Row 1 is emptied and typed again in each pass, so the grid does not grow with the
        // iterations. Column 0 is left as it is.
        for (int c = 1; c < g.Cols(); ++c)
            g.SetText(1, c, QString());
        g.SetRow(1);
        g.SetCol(1);
        g.EnterCell();
        typeText(box, QStringLiteral("LB"));
        press(box, Qt::Key_Return);
        typeText(box, w.lab);
        press(box, Qt::Key_Return);
        typeText(box, QStringLiteral("T1001"));
        press(box, Qt::Key_Return);
        // A Return with nothing typed steps over a column before the quantity.
        press(box, Qt::Key_Return);
        typeText(box, QStringLiteral("2"));
        press(box, Qt::Key_Return);
        press(box, Qt::Key_Return); // past the company column to the next line
        // A key that went astray would leave a fast but meaningless time, so the line counts as
        // done when it has an amount and the cursor stands on row 2.
        if (g.Text(1, ledger::col::Amount).isEmpty() || g.Row() != 2) {
            const QString what = QStringLiteral("the line was not completed: row %1 col %2, %3|%4|%5|%6|%7")
                                     .arg(g.Row()).arg(g.Col())
                                     .arg(g.Text(1, 1), g.Text(1, 2), g.Text(1, 3), g.Text(1, 5), g.Text(1, 7));
            state.SkipWithError(what.toStdString().c_str());
            // SkipWithError does not end a range-for loop by itself.
            break;
        }
    }
    state.SetLabel((w.admission + QLatin1Char(' ') + g.Text(1, ledger::col::Amount)).toStdString());
    f.unload();
}

void BM_PostedChargesChooser5000Lines(benchmark::State& state)
{
    World& w = world();
    ui::ScriptedDesktop desktop;
    // The handler is reached through a static function, not through this desktop, so the empty one
    // stays in force after the benchmark returns.
    ui::ScriptedDesktop::unusedHandler() = [](const QStringList&) {};
    for (auto _ : state) {
        // Queued before the call and again in each pass: the chooser is modal, and the call below
        // would not return until something closed it.
        desktop.windows.whileModal([](QWidget& window) { window.close(); });
        // "I" is the patient type World gave the 5,000 lines.
        w.billing.clsRevenueCode.ValidatePostedTransactions(QStringLiteral("I"), QString(), w.admission);
    }
    state.SetLabel(w.admission.toStdString());
}

BENCHMARK(BM_TypeOneLabLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostedChargesChooser5000Lines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    bench::Unattended unattended;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Remaining forms are unloaded before main ends and destroys the QApplication they depend on.
    ui::unloadAll();
    benchmark::Shutdown();
    return 0;
}
