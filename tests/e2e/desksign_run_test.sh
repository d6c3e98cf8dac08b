#!/usr/bin/env bash
# Whole runs of the real desksign binary with answers piped in: the file it writes, and the
# run-time error report with its exit code.
set -u
desksign=$(realpath "$1")
golden=$(realpath "$2")
scratch=$(mktemp -d /tmp/desksign_e2e_XXXXXX)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
passed=0
failed=0
check() {  # check NAME CONDITION...
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $name"; fi
}

printf 'hello\n1\n2\n3\nHELLO\n\n' | "$desksign" > out.txt 2> err.txt
code=$?
check "HELLO sign ends with exit code 0" test "$code" -eq 0
check "HELLO sign file matches the reference" cmp -s HELLO.KLV "$golden"
check "final message names the file" grep -qF "enter the command KELVIRO HELLO at the DOS prompt." out.txt

printf 'plate.xyz\n1\nblue\n3\n' | "$desksign" > out.txt 2> err.txt
code=$?
check "colour that is not a number ends with error 106" test "$code" -eq 106
check "error report on standard error" grep -qF "Run-time error 106" err.txt
check "file exists and stays empty" test -f PLATE.XYZ -a ! -s PLATE.XYZ

printf 'none\n1\n2\n3\n\n' | "$desksign" > out.txt 2>&1
check "no lines entered" grep -qF "No lines were entered" out.txt

printf 'no/such/dir/x\n' | "$desksign" > out.txt 2> err.txt
code=$?
check "file that cannot be created is a run-time error" test "$code" -ne 0
check "its report names an error number" grep -qE "Run-time error [0-9]+" err.txt

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
