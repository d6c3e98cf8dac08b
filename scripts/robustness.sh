#!/usr/bin/env bash
# The robustness checks in one command: every prefix of every fixture, hostile array and
# block names, temporary files that cannot be made, every librecad-data drawing, whole runs
# in a real terminal under signals (normal build), then both fuzz targets.
#   scripts/robustness.sh [FUZZ_SECONDS] [FUZZ_JOBS]    (default 60 seconds, 1 job each)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
jobs=${2:-1}
"$here/scripts/ensure-packages.sh"
build="$here/build-robustness"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNIX_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600 \
  -R 'Truncation|NamesFromFiles|BlockedTemporaryFiles|LibrecadFiles|vornix_tmux'
"$here/scripts/fuzz.sh" "$seconds" "$jobs"
