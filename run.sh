#!/usr/bin/env bash
# Sets up what is missing, builds, and starts vornix in this terminal.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/ensure-packages.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNIX_TESTS=OFF >/dev/null
cmake --build "$here/build" --target vornix desksign
exec "$here/build/vornix"
