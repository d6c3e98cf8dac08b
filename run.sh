#!/usr/bin/env bash
# Sets up what is missing, builds, and starts vornix in this terminal, in a working folder
# of its own (VORNIX_HOME, by default ~/vornix) whose drive A holds the sample drawings.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/ensure-packages.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNIX_TESTS=OFF >/dev/null
cmake --build "$here/build" --target vornix desksign
home=${VORNIX_HOME:-$HOME/vornix}
mkdir -p "$home/A"
# The samples are copied in only when absent: a file of the user's is never written over.
for sample in "$here"/samples/*; do
  target="$home/A/$(basename "$sample")"
  [ -e "$target" ] || [ -L "$target" ] || cp -n "$sample" "$target"
done
cd "$home"
exec "$here/build/vornix"
