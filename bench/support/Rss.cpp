/*
 * Reads the process's memory figures from getrusage and the Linux /proc files.
 */
#include "Rss.h"

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace tabulon::bench {

namespace {

long statusKiB(const std::string& key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, key.size(), key) == 0)
            return std::atol(line.c_str() + key.size());
    return 0;
}

} // namespace

long peakRssKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

long currentRssKiB() {
    return statusKiB("VmRSS:");
}

long peakRssSinceResetKiB() {
    return statusKiB("VmHWM:");
}

void resetPeakRss() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace tabulon::bench
