#pragma once
// Resident memory of this process, in KiB (Linux).

namespace tabulon::bench {

// Peak resident memory of the whole run (getrusage), never reset.
long peakRssKiB();
// Resident memory now (VmRSS).
long currentRssKiB();
// Peak resident memory since the last resetPeakRss() (VmHWM).
long peakRssSinceResetKiB();
// Starts a new VmHWM peak at the current resident memory, where the kernel supports it.
void resetPeakRss();

} // namespace tabulon::bench
