#!/usr/bin/env bash
# The catalogue page in a real browser (headless chromium): every thumbnail is drawn, the
# filter narrows the list by name, the sorts order it, hostile names stay text, and nothing
# is fetched from the network. Exit 77 (skipped) without chromium.
set -u
vornix=$(realpath "$1")
data=$(realpath "$2")
chromium=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$chromium" ]; then
  echo "chromium is not installed: skipped"
  exit 77
fi
source "$(dirname "$0")/../support/checks.sh" vornix_catalogue

# A small tree: drawings in nested folders, the same name in two of them, a TVRL program,
# and a name that is markup.
mkdir -p lib/elektro/relay lib/mech lib/.hidden
cp "$data/PLAN.DXF" lib/elektro/relay/PLAN.DXF
cp "$data/DOORS.DXF" lib/mech/PLAN.DXF
cp "$data/MIXED.TVR" lib/mech/MIXED.TVR
cp "$data/DOORS.DXF" 'lib/mech/<img src=x onerror=alert(1)>.dxf'
cp "$data/DOORS.DXF" lib/.hidden/SKIPPED.DXF
# The translations of the tree in the catalogue's folder, where the page links them.
"$vornix" to-dxf -r -o out lib > /dev/null
"$vornix" catalogue lib -o out > report.txt 2>&1
check "the catalogue ends with exit code 0" test $? -eq 0
check "it names the page and its drawings" grep -qxF "out/index.html: 4 drawings" report.txt
check "no address of the network in the page" bash -c '! grep -qiE "(https?:)?//[a-z]" out/index.html'
check "no scratch folder left" bash -c '! ls -A out | grep -q vornix'

# The page itself with a probe added at its end, run after everything has loaded.
sed 's#</body>#<script src="probe.js"></script></body>#' out/index.html > out/probe.html
cat > out/probe.js <<'PROBE'
window.addEventListener('load', () => {
  const result = [];
  const images = Array.from(document.querySelectorAll('img'));
  result.push('images ' + images.length);
  result.push('drawn ' + images.filter(i => i.complete && i.naturalWidth > 0).length);
  const visible = () => Array.from(document.querySelectorAll('.drawing')).filter(a => !a.hidden)
                            .map(a => a.querySelector('.name').textContent);
  result.push('all ' + visible().join('|'));
  const filter = document.getElementById('filter');
  filter.value = 'PLAN';
  filter.dispatchEvent(new Event('input'));
  result.push('plan ' + visible().join('|'));
  filter.value = 'zzz';
  filter.dispatchEvent(new Event('input'));
  result.push('none ' + visible().length);
  filter.value = '';
  filter.dispatchEvent(new Event('input'));
  const sort = document.getElementById('sort');
  sort.value = 'messages';
  sort.dispatchEvent(new Event('change'));
  result.push('messages ' + Array.from(document.querySelectorAll('.drawing')).map(a => a.dataset.messages).join('|'));
  sort.value = 'size';
  sort.dispatchEvent(new Event('change'));
  result.push('size ' + Array.from(document.querySelectorAll('.drawing')).map(a => a.dataset.size).join('|'));
  result.push('injected ' + document.querySelectorAll('img[src="x"]').length);
  const pre = document.createElement('pre');
  pre.id = 'probe';
  pre.textContent = result.join('\n') + '\n';
  document.body.appendChild(pre);
});
PROBE
flags=(--headless --disable-gpu --no-first-run --disable-background-networking --disable-component-update
       --disable-sync "--user-data-dir=$scratch/profile" --run-all-compositor-stages-before-draw
       --virtual-time-budget=10000 --dump-dom)
[ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
timeout 120 "$chromium" "${flags[@]}" "file://$scratch/out/probe.html" > dom.html 2> chromium.log
check "chromium ran" test -s dom.html
sed -n '/<pre id="probe">/,/<\/pre>/p' dom.html | sed 's#<pre id="probe">##; s#</pre>##' > probe.txt
line() { grep "^$1 " probe.txt | cut -d' ' -f2-; }
check "four thumbnails" test "$(line images)" = 4
check "every thumbnail is drawn" test "$(line drawn)" = 4
check "the list sorted by name" test "$(line all)" = "&lt;img src=x onerror=alert(1)&gt;.dxf|MIXED.TVR|PLAN.DXF|PLAN.DXF"
check "the filter keeps the names holding it, any case" test "$(line plan)" = "PLAN.DXF|PLAN.DXF"
check "a filter nothing holds hides all" test "$(line none)" = 0
messages=$(line messages)
check "sorted by messages, most first" test "$messages" = "$(echo "$messages" | tr '|' '\n' | sort -rn | paste -sd'|')"
sizes=$(line size)
check "sorted by size, largest first" test "$sizes" = "$(echo "$sizes" | tr '|' '\n' | sort -rn | paste -sd'|')"
check "a hostile name is text, not markup" test "$(line injected)" = 0
check "the translation in the catalogue's folder is linked" grep -qF 'href="mech/MIXED.DXF">target</a>' out/index.html
check "the source is linked" grep -qF 'href="../lib/mech/MIXED.TVR">source</a>' out/index.html
check "the hostile name's preview is percent-encoded" grep -qF 'src="previews/mech/%3Cimg%20src%3Dx%20onerror%3Dalert%281%29%3E.dxf.svg"' out/index.html

finish
