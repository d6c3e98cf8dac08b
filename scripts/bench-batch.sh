#!/usr/bin/env bash
# Throughput of batch translation: an archive of generated TVRL drawings translated one at
# a time (-j 1) and on every core (-j N), wall-clock seconds and the speed-up.
# Usage: scripts/bench-batch.sh [VORNIX] [FILES] [STATEMENTS]
# REPEAT=N runs each width N times, alternately, and keeps the fastest run of each (other
# work on the machine only ever slows a run down). The reference line gives the speed-up
# that the machine grants at this moment to the same number of CPU-bound processes: the
# ceiling of any figure measured beside it.
set -euo pipefail
repeat=${REPEAT:-1}
vornix=${1:-build/vornix}
files=${2:-1000}
statements=${3:-400}
jobs=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/archive"
python3 - "$work/archive" "$files" "$statements" <<'PY'
import math, random, sys
folder, files, statements = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
random.seed(7)
for n in range(files):
    lines = ["VIEW    1, 1.0000, 0.0000, 0.0000, 0.0000, 1.0000, 0.0000, 0.0000, 0.0000, 1.0000"]
    for i in range(statements):
        x, y = random.uniform(0, 500), random.uniform(0, 500)
        kind = i % 5
        if kind == 0:
            lines.append("SET COLOR, %d" % random.randint(1, 15))
        elif kind == 1:
            lines.append("LINE %.3f,%.3f,0,%.3f,%.3f,0" % (x, y, x + random.uniform(-20, 20), y + random.uniform(-20, 20)))
        elif kind == 2:
            lines.append("CIRCLE %.3f,%.3f,0,%.3f,%.3f" % (x, y, random.uniform(1, 9), random.uniform(1, 9)))
        elif kind == 3:
            lines.append('TEXT %.3f,%.3f,"PART %d",0,1,1' % (x, y, i))
        else:
            lines.append("POINT %.3f,%.3f,0" % (x, y))
    with open("%s/D%04d.TVR" % (folder, n), "wb") as out:
        out.write(("\r\n".join(lines) + "\r\n").encode())
PY
size=$(du -sm "$work/archive" | cut -f1)
run() {
  rm -rf "$work/out"
  local start end
  start=$(date +%s.%N)
  "$vornix" to-dxf -j "$1" -o "$work/out" "$work/archive" >/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
fastest() { if [ -z "$1" ] || [ "$(echo "$2 < $1" | bc)" = 1 ]; then echo "$2"; else echo "$1"; fi; }
one=""
all=""
for _ in $(seq "$repeat"); do
  one=$(fastest "$one" "$(run 1)")
  all=$(fastest "$all" "$(run "$jobs")")
done
spin() {
  local start end
  start=$(date +%s.%N)
  for _ in $(seq "$1"); do python3 -c 'sum(range(20000000))' & done
  wait
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
alone=$(spin 1)
together=$(spin "$jobs")
echo "archive: $files drawings of $statements statements, $size MB"
echo "-j 1: $one s"
echo "-j $jobs: $all s"
echo "speed-up: $(echo "scale=2; $one / $all" | bc) (aim: at least $(echo "scale=2; $jobs * 0.7" | bc))"
echo "reference: $jobs CPU-bound processes at once did $(echo "scale=2; $jobs * $alone / $together" | bc) times the work of one"
