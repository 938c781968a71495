/*
 * Times a step together with the memory it adds, and reads the sizes and thread counts from the
 * command line.
 */
#include "Measure.h"

#include "Rss.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace tabulon::bench {

void measure(Timing& t, const std::function<void()>& step) {
    resetPeakRss();
    // Taken before the step, so memory already held is left out: 50000 KiB before and a peak of
    // 62000 count as 12000.
    const long before = currentRssKiB();
    QElapsedTimer timer;
    timer.start();
    step();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    t.bestMs = std::min(t.bestMs, ms);
    t.peakGrowthKiB = std::max(t.peakGrowthKiB, peakRssSinceResetKiB() - before);
}

SizesAndThreads parseSizesAndThreads(int argc, char** argv) {
    SizesAndThreads args{{}, {1, 2, 4, 8, 0}};
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--threads" && i + 1 < argc) {
            // A given list replaces the defaults: "--threads 1,4" leaves just 1 and 4.
            args.threads.clear();
            for (const QString& t : QString::fromLatin1(argv[++i]).split(QLatin1Char(',')))
                args.threads.push_back(t.toInt());
            continue;
        }
        args.sizes.push_back(std::atoi(argv[i]));
    }
    if (args.sizes.empty())
        args.sizes = {100000, 1000000};
    return args;
}

} // namespace tabulon::bench
