#!/usr/bin/env bash
# Nothing of a translation or a run may outlive it, so the libraries of vornix hold no
# writable data at namespace scope (nor function-local statics) besides what is listed
# here: the pointers to the translation, run and drive under way that a ScopedCurrent
# sets for its own lifetime, the console's own terminal session, and the flags that the
# signal handlers set. Any other writable object (in .data or .bss) fails the test with
# its name and the object file that defines it.
#   no_mutable_globals_test.sh LIBRARY.a...
set -euo pipefail
found=$(for library in "$@"; do
  nm -C -f sysv --defined-only "$library" | awk -F'|' '
    /^Symbols from / { match($0, /\[[^]]*\]/); object = substr($0, RSTART + 1, RLENGTH - 2); next }
    NF >= 7 {
      name = $1; gsub(/^ +| +$/, "", name)
      section = $7; gsub(/^ +| +$/, "", section)
      if (section !~ /^\.(data|bss|tdata|tbss)(\.|$)/ || section ~ /^\.data\.rel\.ro/) next
      if (name ~ /^(DW\.ref\.|__|\.L|guard variable)/) next
      print object ": " name
    }'
done | grep -v -E '^[^:]+: platform::ScopedCurrent<[^>]+>::current_$' \
     | grep -v -E '^terminal\.cpp\.o: ' \
     | grep -v -E '^batch_runner\.cpp\.o: app::\(anonymous namespace\)::interrupted$' \
     | grep -v -E '^catalogue\.cpp\.o: app::\(anonymous namespace\)::end_signal$' \
     | sort -u || true)
if [[ -n "$found" ]]; then
  echo "writable objects that outlive a translation:"
  echo "$found"
  exit 1
fi
echo "no writable global besides the current pointers, the terminal session and the signal flags"
