#!/usr/bin/env bash
# Throughput benchmark of both translations: builds a Release vornix and the drawing
# generator, makes deterministic inputs, runs each translation with its keys piped in
# several times, and prints per file the input MB/s, entities per second, peak resident
# memory and the ratio of the translation's time to `wc -l` of the same file. Where
# bench/dxflib_peer is built (Debian's libdxflib-dev installed), each DXF input's row also
# shows that reader's MB/s on the same file and "x dxflib", its time over the translation's.
#
#   bench/run.sh                 sizes 1, 10 and 100 MB, 3 runs each
#   bench/run.sh --smoke         1 MB, one run: a quick check that every translation
#                                completes (no figure is judged)
#   bench/run.sh --sizes "1 10 100 1000" --runs 5
#   bench/run.sh --kinds "dxf dxf-lines"   only these inputs (tvr tvr-lines dxf dxf-lines
#                                dxf-inserts dxf-curves; preview, the picture of the dxf
#                                input, whose peak memory stays flat as the file grows;
#                                and the growth cases blocks arrays nesting)
#   bench/run.sh --tmux          also times the 10 MB translations in an 80x25 tmux
#                                session, the screen shown against /dev/null
#   bench/run.sh --vornix PATH   times that vornix binary (an older build) on the same inputs
#
# The growth cases do not depend on --sizes: each runs at a small and a large count (1000
# and 8000 blocks, 1000 and 8000 array files, 14 and 17 levels of blocks that insert the
# level below twice) and prints the ratio of the two times, which is 8 when the cost
# grows as the work does; for the nesting, whose output doubles with every level, the
# ratio of the costs per output byte, which is 1 when flat. Where dxflib_peer is built,
# each DXF row also gives "x dump", the time of the peer's parse and dump of every entity
# as text over the translation's.
#
# Environment: VORNIX_BENCH_BUILD (build folder, default build-bench in the source tree),
# VORNIX_BENCH_DIR (where the inputs are kept between runs, default /tmp/vornix-bench).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORNIX_BENCH_BUILD:-$root/build-bench}
work=${VORNIX_BENCH_DIR:-/tmp/vornix-bench}
sizes="1 10 100"
kinds="tvr tvr-lines dxf dxf-lines dxf-inserts dxf-curves preview blocks arrays nesting"
runs=3
vornix=""

smoke=0
tmux_check=0
while [ $# -gt 0 ]; do
  case "$1" in
    --smoke) smoke=1; sizes=1; runs=1 ;;
    --sizes) sizes=$2; shift ;;
    --runs) runs=$2; shift ;;
    --kinds) kinds=$2; shift ;;
    --tmux) tmux_check=1 ;;
    --vornix) vornix=$(realpath "$2"); shift ;;
    -h|--help) sed -n '/^set -euo/q; 2,$p' "$0"; exit 0 ;;
    *) echo "bench/run.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORNIX_TESTS=OFF >/dev/null
# The dxflib peer is a target only where the library was found; it is never required.
peer=""
targets=(vornix make_drawing)
if cmake --build "$build" --target help 2>/dev/null | grep '^dxflib_peer:' >/dev/null; then
  targets+=(dxflib_peer)
  peer=$build/bench/dxflib_peer
fi
cmake --build "$build" --target "${targets[@]}" -j"$(nproc)" >/dev/null
vornix=${vornix:-$build/vornix}
make_drawing=$build/bench/make_drawing
mkdir -p "$work"
timer=/usr/bin/time
[ -x "$timer" ] || { echo "bench/run.sh: /usr/bin/time is needed for the peak memory" >&2; exit 1; }

now() { date +%s.%N; }

# keys <direction> <source> <target>: the menu key and the blank that follows it, both
# names and the answers. DXF version B (LINE entities), 2D, elevation, polylines, view 1
# arcs kept, view-dependent texts not, view-dependent drawing yes (the arcs of view 2
# become segments), one segment per spline span, the blend as written; for DXF to TVRL
# the defaults. Then a key for the completion screen, and E. Questions that a drawing
# does not raise leave Enters over, which the menu passes by.
keys() {
  if [ "$1" = a ]; then
    printf 'A %s\n%s\nB\r\r\r\r\rY\r\r\r\r\rE' "$2" "$3"
  else
    printf 'B %s\n%s\n\r\r\r\r\r\rE' "$2" "$3"
  fi
}

# best_of <runs> <command...>: the shortest wall time of the runs in seconds, and the peak
# resident memory (KB) of the last, as "seconds kilobytes".
best_of() {
  local n=$1; shift
  local best="" peak=0 start end t
  for _ in $(seq 1 "$n"); do
    start=$(now)
    "$timer" -f '%M' -o "$work/time.out" "$@"
    end=$(now)
    t=$(echo "$end - $start" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
    peak=$(tail -n 1 "$work/time.out")
  done
  echo "$best $peak"
}

cd "$work"
status=0

# run_input <kind> <size or count> <label>: makes the input when it is missing or older
# than the generator, times the translation (and the peer on DXF inputs) and prints the
# row; leaves "time output_bytes" of the translation in the globals last_time and
# last_output.
last_time=""
last_output=0
run_input() {
  local kind=$1 size=$2 label=$3 direction name target
  case $kind in
    tvr) direction=a; name=T${size}.TVR; target=T${size}O.DXF ;;
    tvr-lines) direction=a; name=P${size}.TVR; target=P${size}O.DXF ;;
    dxf) direction=b; name=D${size}.DXF; target=D${size}O.TVR ;;
    dxf-lines) direction=b; name=L${size}.DXF; target=L${size}O.TVR ;;
    dxf-inserts) direction=b; name=I${size}.DXF; target=I${size}O.TVR ;;
    dxf-curves) direction=b; name=C${size}.DXF; target=C${size}O.TVR ;;
    dxf-blocks) direction=b; name=B${size}.DXF; target=B${size}O.TVR ;;
    tvr-arrays) direction=a; name=R${size}.TVR; target=R${size}O.DXF ;;
    dxf-nesting) direction=b; name=N${size}.DXF; target=N${size}O.TVR ;;
  esac
  if [ ! -s "$name" ] || [ ! -s "$name.count" ] || [ "$make_drawing" -nt "$name.count" ]; then
    "$make_drawing" "$kind" "$size" "$name" > "$name.count"
  fi
  local entities inserts expanded bytes wc_time time peak peer_time dump_time
  entities=$(awk '$1 == "entities" { print $2 }' "$name.count")
  inserts=$(awk '$1 == "inserts" { print $2 }' "$name.count")
  expanded=$(awk '$1 == "expanded" { print $2 }' "$name.count")
  keys "$direction" "$name" "$target" > "keys.$kind"
  bytes=$(stat -c %s "$name")
  read -r wc_time _ < <(best_of "$runs" sh -c "wc -l < '$name' > /dev/null")
  rm -f "$target"
  last_time=""
  if ! read -r time peak < <(best_of "$runs" sh -c "'$vornix' < 'keys.$kind' > /dev/null"); then
    echo "$label: vornix failed" >&2
    status=1
    return
  fi
  if [ ! -s "$target" ]; then
    echo "$label: no target file written" >&2
    status=1
    return
  fi
  last_time=$time
  last_output=$(stat -c %s "$target")
  # dxflib's own parse of the same DXF file, with callbacks that only count, and its parse
  # with a dump of every entity. A file it cannot read is noted in the row: the peer's
  # trouble is no failure of the translation.
  peer_time=""
  dump_time=""
  if [ -n "$peer" ] && [ "$direction" = b ]; then
    if ! read -r peer_time _ < <(best_of "$runs" sh -c "'$peer' '$name' > /dev/null"); then
      peer_time=failed
    elif ! read -r dump_time _ < <(best_of "$runs" sh -c "'$peer' --dump '$name' > /dev/null"); then
      dump_time=""
    fi
  fi
  awk -v k="$label" -v b="$bytes" -v t="$time" -v w="$wc_time" -v e="$entities" -v p="$peak" -v i="$inserts" \
      -v x="$expanded" -v d="$peer_time" -v u="$dump_time" -v o="$last_output" 'BEGIN {
    mb = b / 1048576
    printf "%-12s %8.1f %9.1f %13.0f %9.1f %9.3f %9.1f", k, mb, mb / t, e / t, p / 1024, t, t / w
    if (i != "") printf "   inserts/s %.0f", i / t
    if (x != "") printf "   expanded/s %.0f", x / t
    if (d == "failed") printf "   dxflib failed"
    else if (d != "") printf "   dxflib MB/s %.1f   x dxflib %.1f", mb / d, d / t
    if (u != "") printf "   x dump %.1f", u / t
    if (k ~ /^nesting/) printf "   output MB/s %.1f", o / 1048576 / t
    printf "\n"
  }'
  rm -f "$target"
}

# run_preview <size>: times `vornix preview` of the dxf input of that size (made by
# run_input dxf when missing) and prints its row.
run_preview() {
  local size=$1 name=D$1.DXF entities bytes wc_time time peak
  if [ ! -s "$name" ] || [ ! -s "$name.count" ] || [ "$make_drawing" -nt "$name.count" ]; then
    "$make_drawing" dxf "$size" "$name" > "$name.count"
  fi
  entities=$(awk '$1 == "entities" { print $2 }' "$name.count")
  bytes=$(stat -c %s "$name")
  read -r wc_time _ < <(best_of "$runs" sh -c "wc -l < '$name' > /dev/null")
  rm -rf previews
  if ! read -r time peak < <(best_of "$runs" sh -c "'$vornix' preview -j 1 -o previews '$name' > /dev/null") ||
     [ ! -s "previews/$name.svg" ]; then
    echo "preview: vornix failed" >&2
    status=1
    return
  fi
  rm -rf previews
  awk -v b="$bytes" -v t="$time" -v w="$wc_time" -v e="$entities" -v p="$peak" 'BEGIN {
    mb = b / 1048576
    printf "%-12s %8.1f %9.1f %13.0f %9.1f %9.3f %9.1f\n", "preview", mb, mb / t, e / t, p / 1024, t, t / w
  }'
}

printf '%-12s %8s %9s %13s %9s %9s %9s\n' "input" "MB" "MB/s" "entities/s" "peak MB" "time s" "x wc -l"
growth=""
for kind in $kinds; do
  case $kind in blocks|arrays|nesting) growth="$growth $kind" ;; esac
done
for size in $sizes; do
  for kind in $kinds; do
    case $kind in blocks|arrays|nesting) continue ;; preview) run_preview "$size"; continue ;; esac
    run_input "$kind" "$size" "$kind"
  done
done

# The growth cases: the same drawing at a small and a large count, and the ratio.
ratios=()
for kind in $growth; do
  case $kind in
    blocks) generator=dxf-blocks; small=1000; large=8000 ;;
    arrays) generator=tvr-arrays; small=1000; large=8000 ;;
    nesting) generator=dxf-nesting; small=14; large=17 ;;
  esac
  if [ "$smoke" = 1 ]; then
    case $kind in nesting) small=8; large=11 ;; *) small=100; large=800 ;; esac
  fi
  run_input "$generator" "$small" "$kind-$small"
  small_time=$last_time small_output=$last_output
  run_input "$generator" "$large" "$kind-$large"
  [ -n "$small_time" ] && [ -n "$last_time" ] || continue
  if [ "$kind" = nesting ]; then
    ratios+=("$(awk -v s="$small_time" -v l="$last_time" -v so="$small_output" -v lo="$last_output" -v a="$small" -v b="$large" 'BEGIN {
      printf "growth %-8s %d to %d levels: output x%.1f, time x%.1f, cost per output byte x%.2f (flat: 1)", "nesting", a, b, lo / so, l / s, (l / lo) / (s / so) }')")
  else
    ratios+=("$(awk -v s="$small_time" -v l="$last_time" -v a="$small" -v b="$large" -v k="$kind" 'BEGIN {
      printf "growth %-8s %d to %d: time x%.1f (linear: %.0f)", k, a, b, l / s, b / a }')")
  fi
done
for line in "${ratios[@]}"; do echo "$line"; done

if [ "$tmux_check" = 1 ]; then
  command -v tmux >/dev/null || { echo "bench/run.sh: tmux not installed" >&2; exit 1; }
  for kind in tvr dxf; do
    case $kind in
      tvr) name=T10.TVR; direction=a; target=T10O.DXF ;;
      dxf) name=D10.DXF; direction=b; target=D10O.TVR ;;
    esac
    [ -s "$name" ] || "$make_drawing" "$kind" 10 "$name" > "$name.count"
    keys "$direction" "$name" "$target" > "keys.tmux"
    # Both runs start in a tmux session, so that its start costs the same in each: one
    # with the screen on the 80x25 terminal, one with standard output sent to /dev/null.
    for mode in screen null; do
      best=""
      for _ in $(seq 1 "$runs"); do
        rm -f tmux.done
        if [ "$mode" = screen ]; then redirect=""; else redirect="> /dev/null"; fi
        start=$(now)
        tmux -L vornix-bench new-session -d -x 80 -y 25 -c "$work" "'$vornix' < keys.tmux $redirect; touch tmux.done"
        while [ ! -e tmux.done ]; do sleep 0.005; done
        end=$(now)
        t=$(echo "$end - $start" | bc -l)
        if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
      done
      if [ "$mode" = screen ]; then shown=$best; else plain=$best; fi
    done
    best=$shown
    awk -v k="$kind" -v p="$plain" -v t="$best" 'BEGIN { printf "tmux 80x25 %-4s %.3f s, to /dev/null %.3f s: %+.1f %%\n", k, t, p, (t / p - 1) * 100 }'
    rm -f "$target"
  done
fi
exit $status
