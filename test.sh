#!/usr/bin/env bash
# Builds everything and runs every test: in a normal build, under AddressSanitizer and
# UndefinedBehaviorSanitizer, and in a Release build with clang++.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/ensure-packages.sh"
jobs=$(nproc)
for kind in release sanitize clang; do
  dir="$here/build-test-$kind"
  case "$kind" in
    sanitize) flags=(-DCMAKE_BUILD_TYPE=Debug -DVORNIX_SANITIZE=ON) ;;
    # A user's optimised build with the other compiler must be warning-free too.
    clang) flags=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++) ;;
    *) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  esac
  echo "== $kind build"
  cmake -S "$here" -B "$dir" -G Ninja -DVORNIX_WERROR=ON "${flags[@]}" >/dev/null
  cmake --build "$dir" -j "$jobs"
  echo "== $kind tests"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
done
# The fuzz targets (both translations and the preview) for a minute each over their seeds,
# repeatably: a regression in what no input may do (crash, hang, unframed target, a file
# left behind) shows here.
echo "== fuzz"
FUZZ_SEED=1 "$here/scripts/fuzz.sh" 60
# The benchmark at its smallest size, as a check that every translation of a generated
# drawing completes (never a timed test).
echo "== benchmark smoke"
VORNIX_BENCH_BUILD="$here/build-bench-smoke" VORNIX_BENCH_DIR="$here/build-bench-smoke/inputs" "$here/bench/run.sh" --smoke
