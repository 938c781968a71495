#!/usr/bin/env bash
# Builds the tests of the parallel scan, of the summary calculation and the cross analysis and
# their windows with ThreadSanitizer into build/tsan and runs them once. Slow, so not part of test.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build/tsan"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTABULON_TESTS=ON \
      -DTABULON_BENCH=OFF -DTABULON_WERROR=ON \
      -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer -O1" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread"
cmake --build "$build" --parallel 4 --target test_store_scan test_calc_summary test_summary_window \
      test_cross_actions test_cross_window
export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
"$build/tests/store/test_store_scan"
"$build/tests/calc/test_calc_summary"
"$build/tests/summary/test_summary_window"
"$build/tests/cross/test_cross_actions"
# Only the functions that count: Qt's own file dialog (not built with ThreadSanitizer) runs a
# thread of its own that the sanitizer cannot follow.
"$build/tests/cross/test_cross_window" instantAnalysis schemeAnalysisIntoTheBoxAndSaved \
    aSchemeFieldThatIsNoTextStopsTheAnalysis anUnreadableDataFileShowsNoCount
echo "ThreadSanitizer: no report"
