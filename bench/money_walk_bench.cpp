// The long money walk's speed (scripts/money-walk): walks of 100 steps on a fresh demo file of
// 30 patients per site, the rules checked after every step; the figure docs/database.md keeps is
// the time per thousand steps (the counter "s_per_1000_steps").
#include "tools/money-walk/walk.h"
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

void walkSteps(benchmark::State& state, const char* site)
{
    moneywalk::Options o;
    o.site = QLatin1String(site);
    o.seed = 5;
    moneywalk::walk(o, 1, 1, 2); // makes the demo file once, outside the timing
    quint64 seed = 100;
    long steps = 0;
    QElapsedTimer clock;
    qint64 elapsed = 0;
    for (auto _ : state) {
        clock.start();
        // A walk that breaks a rule stops there; its steps still count for the speed.
        const auto r = moneywalk::walk(o, seed++, 100, 100, false);
        elapsed += clock.elapsed();
        steps += r.steps;
    }
    state.counters["steps"] = double(steps);
    state.counters["s_per_1000_steps"] = steps > 0 ? double(elapsed) / double(steps) : 0.0;
}

void BM_MoneyWalkDemo(benchmark::State& state) { walkSteps(state, "DEMO"); }
void BM_MoneyWalkKtv(benchmark::State& state) { walkSteps(state, "KTV"); }

BENCHMARK(BM_MoneyWalkDemo)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK(BM_MoneyWalkKtv)->Unit(benchmark::kSecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
