#!/usr/bin/env bash
# Whole runs of the real desksign binary with answers piped in: the file it writes, and the
# run-time error report with its exit code.
set -u
desksign=$(realpath "$1")
golden=$(realpath "$2")
source "$(dirname "$0")/../support/checks.sh" desksign_e2e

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

# The console: a write that fails ends the run with the report and its own exit code,
# whether standard output is a full disk, closed, or a pipe whose reader is gone.
printf 'full\n1\n2\n3\nA\n\n' | "$desksign" > /dev/full 2> err.txt
code=$?
check "full standard output ends with error 162" test "$code" -eq 162
check "its report on standard error" grep -qF "Run-time error 162: console output failed" err.txt
check "no file made behind an unseen question" test ! -e FULL.KLV

printf 'shut\n1\n2\n3\nA\n\n' | "$desksign" >&- 2> err.txt
code=$?
check "closed standard output ends with error 162" test "$code" -eq 162
check "no file made with standard output closed" test ! -e SHUT.KLV

# A pipe whose reader has gone before the first question, and one whose reader goes after
# it; a death by SIGPIPE shows as 141.
python3 - "$desksign" > out.txt 2> err.txt <<'PY'
import os, subprocess, sys
read_end, write_end = os.pipe()
os.close(read_end)
gone = subprocess.run([sys.argv[1]], input=b"gone\n1\n2\n3\nA\n\n", stdout=write_end,
                      stderr=subprocess.PIPE)
os.close(write_end)
late = subprocess.Popen([sys.argv[1]], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                        stderr=subprocess.PIPE)
late.stdout.read(len(b"Enter a name for the output file: "))
late.stdout.close()
late.stdin.write(b"late\n1\n2\n3\nA\n\n")
late.stdin.close()
late_error = late.stderr.read()
late.wait()
def code(c): return c if c >= 0 else 128 - c
print(code(gone.returncode), code(late.returncode))
sys.stderr.buffer.write(gone.stderr + late_error)
PY
check "pipe closed at the start ends with error 162" test "$(cut -d' ' -f1 out.txt)" = 162
check "pipe closed after the name ends with error 162" test "$(cut -d' ' -f2 out.txt)" = 162
check "both report it" test "$(grep -c 'Run-time error 162: console output failed' err.txt)" -eq 2
check "file made before the reader went stays empty" test -f LATE.KLV -a ! -s LATE.KLV

# Names: a NUL byte is refused at once, the reading stops there, and nothing is made.
mkdir nul
head -c 50000000 /dev/zero | (cd nul && timeout 10 "$desksign") > out.txt 2> err.txt
code=$?
check "a name of NUL bytes ends with error 3" test "$code" -eq 3
check "the NUL is named as the reason" grep -qF "Run-time error 3: file name holds a NUL character" err.txt
check "nothing made from NUL bytes" test -z "$(ls -A nul)"

# Lines are read in constant memory: a 200 MB line costs no more than a short one.
{ printf 'big\n1\n2\n3\n'; head -c 200000000 /dev/zero | tr '\0' I; printf '\n\n'; } |
  python3 -c 'import resource, subprocess, sys
code = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL).returncode
print(code, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$desksign" > rss.txt 2> err.txt
read -r code rss_kb < rss.txt
check "a 200 MB line is a sign" test "$code" -eq 0
check "a 200 MB line needs less than 100 MB (used ${rss_kb} kB)" test "$rss_kb" -lt 100000
check "the long line keeps its 255 characters" test "$(tail -c 11 BIG.KLV)" = $'S509 S510\r'

finish
