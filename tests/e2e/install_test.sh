#!/usr/bin/env bash
# The install: `cmake --install` into a scratch prefix gives both programs and their
# manual pages, which run and render from there; `cpack -G DEB` packages the same files.
set -u
build=$(realpath "$1")
source=$(realpath "$2")
source "$(dirname "$0")/../support/checks.sh" vornix_install

prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" > install.log 2>&1
check "cmake --install succeeds" test $? -eq 0
for file in bin/vornix bin/desksign share/man/man1/vornix.1 share/man/man1/desksign.1; do
  check "$file is installed" test -s "$prefix/$file"
done

"$prefix/bin/vornix" --help > help.txt
check "the installed vornix shows its help" test $? -eq 0
check "the installed vornix tells its version" test "$("$prefix/bin/vornix" --version)" = "vornix 1.2a"
mkdir drawings
cp "$source/samples/PLATE.TVR" drawings/
"$prefix/bin/vornix" to-dxf drawings > translate.txt 2>&1
check "the installed vornix translates the sample" test $? -eq 0 -a -s drawings/PLATE.DXF
printf 'hello\n1\n2\n3\nHELLO\n\n' | "$prefix/bin/desksign" > sign.txt 2>&1
check "the installed desksign writes the sign" cmp -s HELLO.KLV "$source/tests/data/desksign/HELLO.KLV"

if command -v man > /dev/null; then
  for page in vornix desksign; do
    MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$prefix/share/man/man1/$page.1" > "$page.txt" 2> "$page.warnings"
    check "man renders $page.1" test $? -eq 0 -a -s "$page.txt"
    check "$page.1 renders without warnings" test ! -s "$page.warnings"
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS"; do
      check "$page.1 has $section" grep -qx "$section" "$page.txt"
    done
  done
  # Every option and command that --help names is in the manual page.
  for word in $(grep -oE '(^|[ ,])--?[a-z][a-z-]*' help.txt | tr -d ' ,' | sort -u) to-dxf to-tvrl preview catalogue; do
    check "vornix.1 names $word" grep -qE -- "(^|[^a-z-])$word([^a-z-]|$)" vornix.txt
  done
  for code in 0 1 2 100 101 162 130 143 129; do
    check "vornix.1 explains exit code $code" grep -qE "^ +$code(,|$| )|, $code(,|$| )" vornix.txt
  done
else
  echo "man is not installed: the pages are not rendered"
fi

# The Debian package holds the same four files, and its programs run.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" > cpack.log 2>&1
check "cpack makes a Debian package" test $? -eq 0
deb=$(ls "$scratch"/package/*.deb 2>/dev/null | head -1)
check "the package is there" test -n "$deb"
if [ -n "$deb" ]; then
  dpkg-deb -c "$deb" | awk '{print $6}' > contents.txt
  for file in ./usr/bin/vornix ./usr/bin/desksign ./usr/share/man/man1/vornix.1 ./usr/share/man/man1/desksign.1; do
    check "the package holds $file" grep -qxF "$file" contents.txt
  done
  check "the package depends on the C++ library" bash -c "dpkg-deb -f '$deb' Depends | grep -q libstdc++"
  dpkg-deb -x "$deb" unpacked
  check "the packaged vornix runs" test "$(unpacked/usr/bin/vornix --version)" = "vornix 1.2a"
  check "the packaged desksign runs" bash -c "printf 'x\n1\n2\n3\n\n' | unpacked/usr/bin/desksign | grep -q 'No lines were entered'"
fi

finish
