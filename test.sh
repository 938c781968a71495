#!/usr/bin/env bash
# Build Tabulon and its tests with sanitizers, check the sources' format, then run every test
# offscreen.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build="$here/build/test"
"$here/scripts/setup.sh" "$build" Debug -DTABULON_TESTS=ON -DTABULON_SANITIZE=ON -DTABULON_WERROR=ON
# The sources as clang-format leaves them (set-up has installed it).
"$here/scripts/format-check.sh"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
