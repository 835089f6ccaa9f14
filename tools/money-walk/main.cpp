// talmeron-money-walk: the long money walk (scripts/money-walk runs it).
//
//   talmeron-money-walk [--steps N] [--seed S] [--site X] [--walk L] [--patients P] [--without K,...] [--no-shrink]
//
// Walks N steps (default 1000) in walks of at most L steps (default 300), each on a fresh copy
// of a demo of site X (DEMO or KTV; default both, alternating walk by walk) whose seed is one of
// S to S + 4; the steps are drawn by RapidCheck from S, S + 1, ... A broken money rule stops the walk and prints
// the shrunk repro as talmeron-sql commands; the exit status is then 1. --without leaves kinds of
// step out ("salary-deduction,notice"), while a fault they find is being mended elsewhere.
#include "walk.h"
#include "platform/db/error.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace {

[[noreturn]] void usage(const char* why)
{
    std::fprintf(stderr, "talmeron-money-walk: %s\nusage: talmeron-money-walk [--steps N] [--seed S] [--site DEMO|KTV] [--walk L] "
                         "[--patients P] [--without KIND,...] [--no-shrink]\n",
                 why);
    std::exit(2);
}

long number(const QStringList& args, int& i, long low, long high)
{
    if (i + 1 >= args.size())
        usage("an option lacks its value");
    bool ok = false;
    const long n = args[++i].toLong(&ok);
    if (!ok || n < low || n > high)
        usage("a value is out of range");
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    long steps = 1000, walkLength = 300, patients = 30;
    quint64 seed = 1;
    QStringList sites = {QStringLiteral("DEMO"), QStringLiteral("KTV")};
    bool shrink = true;
    std::vector<moneywalk::Kind> without;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--steps"))
            steps = number(args, i, 1, 100'000'000);
        else if (a == QLatin1String("--seed"))
            seed = quint64(number(args, i, 1, 1'000'000'000));
        else if (a == QLatin1String("--walk"))
            walkLength = number(args, i, 2, 100'000);
        else if (a == QLatin1String("--patients"))
            patients = number(args, i, 20, 2000);
        else if (a == QLatin1String("--site") && i + 1 < args.size())
            sites = {args[++i].toUpper()};
        else if (a == QLatin1String("--without") && i + 1 < args.size()) {
            for (const QString& name : args[++i].split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const auto k = moneywalk::kindNamed(name.trimmed());
                if (!k)
                    usage("--without names an unknown kind of step");
                without.push_back(*k);
            }
        } else if (a == QLatin1String("--no-shrink"))
            shrink = false;
        else
            usage("unknown option");
    }
    QElapsedTimer clock;
    clock.start();
    long done = 0, refused = 0, walks = 0;
    try {
        // Each round walks every site once, a walk's worth of steps, until the steps are done;
        // the rounds take turns among five demos per site (made once, copied for every walk).
        for (quint64 s = seed; done < steps; ++s) {
            for (const QString& site : sites) {
                if (done >= steps)
                    break;
                moneywalk::Options o;
                o.site = site;
                o.seed = quint32(seed + (s - seed) % 5);
                o.patients = int(patients);
                o.without = without;
                const auto r = moneywalk::walk(o, s, std::min(walkLength, steps - done), int(walkLength), shrink);
                done += r.steps;
                refused += r.refused;
                walks += r.walks;
                std::cout << "site " << site.toStdString() << ", demo seed " << o.seed << ", walk seed " << s << ": " << r.steps
                          << " steps (" << r.refused
                          << " refused); " << done << " in all" << std::endl;
                if (!r.passed) {
                    std::cout << "\n" << r.report.toStdString() << std::endl;
                    return 1;
                }
            }
        }
    } catch (const db::Error& e) {
        std::cerr << "talmeron-money-walk: " << e.description().toStdString() << std::endl;
        return 2;
    }
    const double seconds = double(clock.elapsed()) / 1000.0;
    std::cout << "No money rule broken: " << done << " steps (" << refused << " refused) in " << walks << " walks, "
              << seconds << " s, " << (done > 0 ? seconds * 1000.0 / double(done) : 0.0) << " s per thousand steps." << std::endl;
    return 0;
}
