// The times of the engine's guards against runaway work. The tests bound the work each costs
// by the server's own count (Server::workDone), never by a clock; these give the times those
// counts stand for, on an empty database of the program's schema. Each ran for seconds or
// minutes before its fault was mended; each now takes milliseconds:
// - texts too deep or too long, refused (the deepest: a million brackets);
// - 20,000 conditions side by side in one WHERE;
// - PATINDEX over 64,000 characters that never match;
// - STR and STUFF asked for lengths far past the server's 8,000;
// - the certificate's text wrapping an 8 MB name (it ran half a minute past its time-out).
#include "platform/db/error.h"
#include "platform/server/engine/server.h"
#include "platform/server/procedures/office.h"
#include <benchmark/benchmark.h>
#include <memory>

namespace {

server::Server& database()
{
    static std::unique_ptr<server::Server> s = server::openOffice(QStringLiteral(":memory:"));
    return *s;
}

QString repeated(const char* piece, int times)
{
    QString out;
    const QString p = QString::fromLatin1(piece);
    out.reserve(p.size() * times);
    for (int i = 0; i < times; ++i)
        out += p;
    return out;
}

void run(benchmark::State& state, const QString& text, bool refused)
{
    server::Server& s = database();
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(s.execute(text));
            if (refused)
                state.SkipWithError("not refused");
        } catch (const db::Error&) {
            if (!refused)
                state.SkipWithError("refused");
        }
    }
}

void BM_MillionBracketsRefused(benchmark::State& state)
{
    run(state, QStringLiteral("Select ") + repeated("(", 1000000) + QStringLiteral("1") + repeated(")", 1000000), true);
}

void BM_DeepCaseRefused(benchmark::State& state)
{
    run(state, QStringLiteral("Select ") + repeated("case when 1 = 1 then ", 20000) + QStringLiteral("1") + repeated(" end", 20000), true);
}

void BM_LongSumRefused(benchmark::State& state)
{
    run(state, QStringLiteral("Select 1") + repeated(" + 1", 100000) + QStringLiteral(" as x"), true);
}

void BM_TwentyThousandConditions(benchmark::State& state)
{
    run(state,
        QStringLiteral("Select IDNum from Billing..tbVelkMaster where 1 = 0") + repeated(" or IDNum = 'x'", 20000) +
            QStringLiteral(" or IDNum = 'A001'"),
        false);
}

void BM_PatindexOverALongText(benchmark::State& state)
{
    run(state, QStringLiteral("Select patindex('%a%b', '%1') as p").arg(repeated("a", 64000)), false);
}

void BM_LengthsPastTheServers(benchmark::State& state)
{
    run(state,
        QStringLiteral("select stuff('abc', 2, 9223372036854775807, 'X') as a, str(1, 2147483647) as b, "
                       "len(str(1, 8000)) as c"),
        false);
}

void BM_CertificateOfAnEightMegabyteName(benchmark::State& state)
{
    run(state,
        QStringLiteral("Billing..sp_VELK_CertificationText '%1', 'Manila', '01/02/2026', '', 'F', 'Issued on request.', 90")
            .arg(QString(8 << 20, u'N')),
        false);
}

BENCHMARK(BM_MillionBracketsRefused)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeepCaseRefused)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongSumRefused)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwentyThousandConditions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatindexOverALongText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LengthsPastTheServers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CertificateOfAnEightMegabyteName)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
