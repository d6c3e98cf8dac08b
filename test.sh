#!/usr/bin/env bash
# Builds everything and runs every test: once in a normal build, once under AddressSanitizer
# and UndefinedBehaviorSanitizer.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/ensure-packages.sh"
jobs=$(nproc)
for kind in release sanitize; do
  dir="$here/build-test-$kind"
  if [ "$kind" = sanitize ]; then
    flags=(-DCMAKE_BUILD_TYPE=Debug -DVORNIX_SANITIZE=ON)
  else
    flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
  fi
  echo "== $kind build"
  cmake -S "$here" -B "$dir" -G Ninja -DVORNIX_WERROR=ON "${flags[@]}" >/dev/null
  cmake --build "$dir" -j "$jobs"
  echo "== $kind tests"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
done
