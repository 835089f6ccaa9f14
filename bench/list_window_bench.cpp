// The generic list window and the aging specification on the 100,000-patient demo hospital: the
// window's activation over 100,000 rows (target under 300 ms), each keystroke of an incremental
// search over them (under 50 ms), and the aging specification of the largest business class laid
// out to its first page (under 2 s).
#include "app/modvelk.h"
#include "dataaccess/list_window.h"
#include "platform/db/recordset.h"
#include "platform/report/report.h"
#include "demo_database.h"
#include "unattended.h"
#include "platform/server/engine/server.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kPatients = 100000;

std::shared_ptr<server::Server> demo()
{
    static QTemporaryDir dir;
    static std::shared_ptr<server::Server> s = bench::openDemoCopy(dir, kPatients);
    return s;
}

// Every patient of the demo by name, as a patient look-up would list them: 100,000 rows.
const db::Recordset& patients()
{
    static const db::Recordset rs =
        demo()->execute(QStringLiteral("Select LastName + ', ' + FirstName As Name, HospNum, MiddleName, Sex "
                                       "From Patient_Data..tbMaster Order By LastName, FirstName, HospNum"))
            .front();
    return rs;
}

void type(QLineEdit* box, char c)
{
    const QString text(QChar::fromLatin1(c));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c - 'A'), Qt::NoModifier, text);
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + (c - 'A'), Qt::NoModifier, text);
    QApplication::sendEvent(box, &release);
}

void BM_ListWindowActivation(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto& list = ui::form<dataaccess::frmUtilities>();
        list.fillFrom(patients());
        ModVELK::ListCode = 32000;
        state.ResumeTiming();
        list.showModeless(); // the activation shapes the grid for the code
        state.PauseTiming();
        list.unload();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(patients().recordCount());
}
BENCHMARK(BM_ListWindowActivation)->Unit(benchmark::kMillisecond)->Iterations(5);

// The grid taking its copy of the rows, which the opener does before the activation.
void BM_ListWindowFill(benchmark::State& state)
{
    auto& list = ui::form<dataaccess::frmUtilities>();
    for (auto _ : state)
        list.fillFrom(patients());
    list.unload();
}
BENCHMARK(BM_ListWindowFill)->Unit(benchmark::kMillisecond)->Iterations(5);

// Each keystroke of a name typed into the search box, the last one matching no row (a scan of
// every row).
void BM_ListWindowSearchKeystroke(benchmark::State& state)
{
    auto& list = ui::form<dataaccess::frmUtilities>();
    list.fillFrom(patients());
    ModVELK::ListCode = 32000;
    list.showModeless();
    auto* box = list.control<QLineEdit>(QStringLiteral("txtSearch"));
    // The last patient's name, then a letter no name continues with.
    const QString last = patients().rows().back()[0].text().toUpper();
    QByteArray word;
    for (QChar ch : last.left(6))
        if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
            word += char(ch.unicode());
    word += "QQQ";
    size_t keys = 0;
    for (auto _ : state) {
        state.PauseTiming();
        box->clear();
        state.ResumeTiming();
        for (char c : word)
            type(box, c);
        keys += size_t(word.size());
    }
    state.counters["s per key"] = benchmark::Counter(double(keys), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["row"] = list.currentRow();
    list.unload();
}
BENCHMARK(BM_ListWindowSearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AgingSpecificationLargestClass(benchmark::State& state)
{
    server::Server& s = *demo();
    const QString cls = s.execute(QStringLiteral("Select top 1 C.Class From Billing..tbVelkMaster V "
                                                 "Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum "
                                                 "Group By C.Class Order By count(*) Desc"))
                            .front().rows().front()[0].text();
    // As the program reads it: from its own folder, where the build lays the file.
    const QString file = QStringLiteral(TALMERON_BENCH_DIR "/../agingspecification.rpt");
    server::EmbeddedConnection c(demo());
    const QString today = s.now().date().toString(QStringLiteral("MM/dd/yyyy"));
    int pages = 0;
    for (auto _ : state) {
        auto r = report::Report::open(file);
        r->setHeadings(QStringLiteral("KORVANE MEDICAL CENTER"), QStringLiteral("12 Rizal Street"));
        r->relocateTables();
        r->setParameters({db::Value(cls), db::Value(QStringLiteral("01/01/1996")), db::Value(today), db::Value(QStringLiteral("3"))});
        r->setConnection(&c);
        pages = r->document()->pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
    state.SetLabel(cls.toStdString());
}
BENCHMARK(BM_AgingSpecificationLargestClass)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    bench::Unattended unattended;
    demo();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
