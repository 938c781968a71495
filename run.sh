#!/usr/bin/env bash
# Build Tabulon and start it in the current folder (its data files live there).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/setup.sh" "$here/build/release" Release -DTABULON_TESTS=OFF -DTABULON_BENCH=OFF
exec "$here/build/release/src/app/Tabulon" "$@"
