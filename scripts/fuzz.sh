#!/usr/bin/env bash
# Runs the fuzz targets (TVRL to DXF, DXF to TVRL, and the preview of a DXF file) for the
# given seconds each, with clang's libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer.
#   scripts/fuzz.sh [SECONDS] [JOBS]      (default 60 seconds, 1 job per target)
# FUZZ_SEED=N makes a run repeatable (CI uses it); otherwise each run explores anew.
# The corpus grows in build-fuzz/corpus/<target> across runs; it is seeded from every
# .TVR and .DXF fixture under tests/data, for the translations each under every dialog
# answer set (the first byte of a translation's input chooses the answers; the preview's
# input is the file alone). An input that breaks a promise is written to
# build-fuzz/findings/<target>/ and the script fails; copy a translation's finding without
# its first byte to tests/data/robustness/ so that the truncation test keeps it as a
# regression.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
jobs=${2:-1}
build="$here/build-fuzz"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVORNIX_SANITIZE=ON -DVORNIX_FUZZ=ON -DVORNIX_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_tvrltodxf fuzz_dxftotvrl fuzz_preview
status=0
for target in tvrltodxf dxftotvrl preview; do
  if [ "$target" = tvrltodxf ]; then extension=tvr; else extension=dxf; fi
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  # Seeds: each fixture under answer sets 0 to 6 (the sets repeat beyond their count); for
  # the preview, each fixture as it stands.
  while IFS= read -r -d '' fixture; do
    if [ "$target" = preview ]; then
      seed="$corpus/seed-$(basename "$fixture")"
      [ -f "$seed" ] || head -c 60000 "$fixture" > "$seed"
      continue
    fi
    for answers in 0 1 2 3 4 5 6; do
      seed="$corpus/seed-$answers-$(basename "$fixture")"
      [ -f "$seed" ] || { printf "\\x0$answers"; head -c 60000 "$fixture"; } > "$seed"
    done
  done < <(find "$here/tests/data" -type f -iname "*.$extension" -print0)
  echo "== fuzz_$target for ${seconds}s over $(find "$corpus" -type f | wc -l) inputs"
  log="$build/fuzz_$target.log"
  parallel=()
  [ "$jobs" -gt 1 ] && parallel=(-jobs="$jobs" -workers="$jobs")
  [ -n "${FUZZ_SEED:-}" ] && parallel+=(-seed="$FUZZ_SEED")
  if ! (cd "$build" && "./tests/robustness/fuzz_$target" "$corpus" \
          -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
          "${parallel[@]}" -artifact_prefix="$findings/" -print_final_stats=1 > "$log" 2>&1); then
    status=1
    echo "FINDING in fuzz_$target: see $log and $findings/"
    grep -E "broken promise|ERROR:|SUMMARY" "$log" | head -5 || true
  fi
  grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$log" | tail -2 || true
done
exit $status
