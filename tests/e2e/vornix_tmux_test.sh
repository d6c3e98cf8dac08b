#!/usr/bin/env bash
# Whole runs of the real vornix binary in an 80x25 tmux terminal, driven by keys as a user
# would type them, checked on the captured screen.
set -u
vornix=$(realpath "$1")
socket="vornix-e2e-$$"
scratch=$(mktemp -d /tmp/vornix_e2e_XXXXXX)
passed=0
failed=0

tm() { tmux -L "$socket" "$@"; }
cleanup() { tm kill-server 2>/dev/null; rm -rf "$scratch"; }
# Each test has a tmux server of its own: a server being shut down must not take the next
# test's session with it.
new_terminal() {  # new_terminal COMMAND [COLUMNS ROWS]: a terminal (80x25) running the command
  tm kill-server 2>/dev/null
  socket="vornix-e2e-$$-$((++terminals))"
  tm -f /dev/null new-session -d -s e2e -x "${2:-80}" -y "${3:-25}" "$1"
}
resize() { tm resize-window -t e2e -x "$1" -y "$2"; }
terminals=0
trap cleanup EXIT

screen() { tm capture-pane -p -t e2e; }
# Waits until the screen shows the text (a fixed string), at most 5 seconds.
wait_for() {
  local i
  for i in $(seq 1 100); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  echo "  timed out waiting for: $1"
  screen | sed 's/^/  | /'
  return 1
}
row() { screen | sed -n "${1}p" | sed 's/ *$//'; }
expect_row() {
  local got
  got=$(row "$1")
  if [ "$got" != "$2" ]; then
    echo "  row $1: expected '$2'"
    echo "  row $1:      got '$got'"
    return 1
  fi
}
keys() { tm send-keys -t e2e "$@"; }
# In the shell of the terminal: keeps the terminal's canonical and echo modes in a file.
save_modes() {
  keys "stty -a | tr ' ' '\\n' | grep -E '^-?(icanon|echo)\$' | tr '\\n' ' ' > $1" Enter
}
echo_mark() { keys "echo $1" Enter; }
# Answers every question a translator asks with Enter (its default) until the screen shows
# the text, at most 40 questions.
answer_until() {
  local i
  for i in $(seq 1 40); do
    sleep 0.15
    screen | grep -qF -- "$1" && return 0
    keys Enter
  done
  wait_for "$1"
}
start_in() {  # start_in DIR [COLUMNS ROWS]: starts vornix in a directory, in a fresh terminal
  new_terminal "cd '$1' && '$vornix'; echo EXIT=\$?; sleep 30" "${2:-80}" "${3:-25}"
}
run_test() {
  echo "test: $1"
  if "$1"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $1"; fi
}

menu_as_drawn() {
  local dir="$scratch/menu"; mkdir -p "$dir"
  start_in "$dir"
  wait_for "Your choice:" || return 1
  expect_row 4 "                        _" &&
  expect_row 5 "       VORNIX \\vor-niks\\   n 1: a process of transforming CAD data from one" &&
  expect_row 6 "         format into another.  2: an inexplicable or mysterious transmuting" &&
  expect_row 7 "         of CAD data." &&
  expect_row 10 "       VORNIX 1 offers:" &&
  expect_row 12 "         A - TVRL to DXF translation." &&
  expect_row 13 "         B - DXF to TVRL translation." &&
  expect_row 15 "         E - Exit to DOS." &&
  expect_row 17 "       Your choice:" &&
  expect_row 24 "VORNIX 1.2a - TVRL/DXF translator" || return 1
  keys x
  sleep 0.2
  expect_row 17 "       Your choice:" || return 1
  keys e
  wait_for "EXIT=0"
}

missing_source_lists_the_drive() {
  local dir="$scratch/missing"; mkdir -p "$dir/A"
  : > "$dir/A/ONE.TVR"; : > "$dir/A/TWO.TVR"; : > "$dir/A/skip.dxf"; : > "$dir/PART.TVR"
  start_in "$dir"
  wait_for "Your choice:" || return 1
  keys a
  wait_for "PLEASE NOTE:" || return 1
  keys Space
  wait_for "Source file name: [.TVR]" || return 1
  keys NOPE Enter
  wait_for "1. File NOPE.TVR not found" || return 1
  wait_for "containing the file (A-F): [A]" || return 1
  keys A
  wait_for "Directory - A:*.TVR" || return 1
  expect_row 15 "ONE.TVR" && expect_row 16 "TWO.TVR" || return 1
  screen | grep -q skip.dxf && { echo "  listed a file of another type"; return 1; }
  expect_row 22 "Press any key to continue. . ." || return 1
  keys Space
  wait_for "Source file name: [.TVR]" || return 1
  keys part Enter
  wait_for "Target file name: [.DXF]" || return 1
  keys OUT Enter
  answer_until "Conversion complete." || return 1
  screen | grep -q "No errors encountered." && { echo "  all-clear shown after error 17"; return 1; }
  [ -f "$dir/OUT.DXF" ] || { echo "  target not created"; return 1; }
  keys Space
  wait_for "Your choice:" || return 1
  keys A                      # second translation: no note this time
  wait_for "Source file name: [.TVR]" || return 1
  screen | grep -q "PLEASE NOTE:" && { echo "  note shown twice"; return 1; }
  keys Escape                 # a lone Escape is ignored by line input
  sleep 0.3
  keys PART Enter OUT2 Enter
  answer_until "Conversion complete." || return 1
  wait_for "No errors encountered." || return 1
  keys Space
  wait_for "Your choice:" || return 1
  keys E
  wait_for "EXIT=0"
}

drive_error_asks_for_a_drive() {
  local dir="$scratch/drive"; mkdir -p "$dir/IO_TEST.DEF" "$dir/C"   # the probe cannot be created here
  : > "$dir/C/P.DXF"
  start_in "$dir"
  wait_for "Your choice:" || return 1
  keys B
  wait_for "PLEASE NOTE:" || return 1
  keys Enter
  wait_for "1. Unable to access default drive" || return 1
  wait_for "by letter (A-F): [A]" || return 1
  keys c
  wait_for "Source file name: [.DXF]" || return 1
  keys P Enter Q Enter
  answer_until "Conversion complete." || return 1
  wait_for "Target file: C:Q.TVR" || return 1
  screen | grep -q "No errors encountered." && { echo "  all-clear shown after error 19"; return 1; }
  [ -f "$dir/C/Q.TVR" ] || { echo "  target not on drive C"; return 1; }
  keys Space
  wait_for "Your choice:" || return 1
  keys E
  wait_for "EXIT=0"
}

# A shell in the terminal runs vornix; after E (and after Ctrl-C) the shell's screen and
# its terminal modes are as they were.
exit_restores_the_terminal() {
  local dir="$scratch/restore"; mkdir -p "$dir"
  new_terminal "cd '$dir' && PS1='$ ' bash --norc -i"
  wait_for '$' || return 1
  save_modes before; echo_mark BEFORE-MARK
  wait_for "BEFORE-MARK" || return 1
  keys "'$vornix'; echo EXIT=\$?" Enter
  wait_for "Your choice:" || return 1
  screen | grep -q "BEFORE-MARK" && { echo "  not on the alternate screen"; return 1; }
  keys E
  wait_for "EXIT=0" || return 1
  screen | grep -q "BEFORE-MARK" || { echo "  shell screen not restored"; return 1; }
  keys "'$vornix'; echo EXIT=\$?" Enter
  wait_for "Your choice:" || return 1
  keys C-c
  wait_for "EXIT=130" || return 1
  save_modes after; keys "cmp before after && echo SAME-MODES" Enter
  wait_for "SAME-MODES"
}

# A terminal smaller than 80x25 shows only a notice, at the start and after a shrink in
# the middle of a run; keys wait meanwhile, and the whole screen comes back when it grows.
small_terminal_gets_a_notice() {
  local dir="$scratch/small"; mkdir -p "$dir"
  : > "$dir/PART.TVR"
  start_in "$dir" 70 20
  wait_for "Please enlarge the terminal to at least 80x25 (it is 70x20)." || return 1
  screen | grep -q "VORNIX" && { echo "  the menu was drawn on a small terminal"; return 1; }
  resize 80 25
  wait_for "Your choice:" || return 1
  expect_row 5 "       VORNIX \\vor-niks\\   n 1: a process of transforming CAD data from one" &&
  expect_row 24 "VORNIX 1.2a - TVRL/DXF translator" || return 1
  keys a
  wait_for "PLEASE NOTE:" || return 1
  keys Space
  wait_for "Source file name: [.TVR]" || return 1
  resize 80 20
  wait_for "Please enlarge the terminal to at least 80x25 (it is 80x20)." || return 1
  keys part                   # typed while the notice shows: kept for later
  sleep 0.3
  screen | grep -q "part" && { echo "  keys were answered unseen"; return 1; }
  resize 80 25
  wait_for "Source file name: [.TVR] part" || return 1
  expect_row 1 "           VORNIX 1 (TVRL-to-DXF Translator)" &&
  expect_row 3 "INPUT FILE FORMAT                       OUTPUT FILE FORMAT" &&
  expect_row 13 "INPUT WINDOW:                           ERROR WINDOW:" || return 1
  keys Enter OUT Enter
  answer_until "Conversion complete." || return 1
  keys Space
  wait_for "Your choice:" || return 1
  keys E
  wait_for "EXIT=0"
}

# Down at a one-key question leaves its scan code ('P') behind; the name typed next must
# not get it, and a cursor key inside a name is no character of it. A long target name
# stays on its row.
arrow_key_before_a_name() {
  local dir="$scratch/arrow"; mkdir -p "$dir"
  : > "$dir/PART.TVR"
  start_in "$dir"
  wait_for "Your choice:" || return 1
  keys a
  wait_for "PLEASE NOTE:" || return 1
  keys Down
  wait_for "Source file name: [.TVR]" || return 1
  keys PA Left RT Enter
  wait_for "Source file: PART.TVR" || return 1
  wait_for "Target file name: [.DXF]" || return 1
  keys ABCDEFGHIJKLMNOPQRST
  wait_for "GHIJKLMNOPQRST" || return 1
  expect_row 8 "Source file: PART.TVR                   Target file name: [.DXF] GHIJKLMNOPQRST" &&
  expect_row 9 "" || return 1
  local i
  for i in $(seq 1 17); do keys BSpace; done
  wait_for "[.DXF] ABC" || return 1
  expect_row 8 "Source file: PART.TVR                   Target file name: [.DXF] ABC" &&
  expect_row 9 "" || return 1
  keys Enter
  answer_until "Conversion complete." || return 1
  expect_row 8 "Source file: PART.TVR                   Target file: ABC.DXF" &&
  expect_row 9 "" || return 1
  screen | grep -q "not found" && { echo "  the source name was not PART"; return 1; }
  keys Space
  wait_for "Your choice:" || return 1
  keys E
  wait_for "EXIT=0"
}

# Standard input a terminal, standard output a file: one key is still enough.
keys_without_enter_when_output_is_redirected() {
  local dir="$scratch/redirected"; mkdir -p "$dir"
  new_terminal "cd '$dir' && '$vornix' > screen.txt; echo EXIT=\$?; sleep 30"
  sleep 0.3
  keys e                      # no Enter
  wait_for "EXIT=0" || return 1
  [ "$(wc -l < "$dir/screen.txt")" -eq 25 ] || { echo "  the last screen was not written"; return 1; }
  grep -q $'\x1b' "$dir/screen.txt" && { echo "  terminal controls in the redirected output"; return 1; }
  return 0
}

# Piped keys without a terminal: names are edited as typed ones are (DEL and Backspace
# erase), and Enter takes the default of any question a translator asks.
piped_keys_edit_names() {
  local dir="$scratch/piped"; mkdir -p "$dir"
  : > "$dir/PART.TVR"
  local enters
  enters=$(printf '\r%.0s' $(seq 1 20))
  (cd "$dir" && printf 'a PX\177A\bART\nOUT\n%sE' "$enters" | "$vornix" > screen.txt 2> errors.txt)
  local code=$?
  [ "$code" -eq 0 ] || { echo "  exit $code: $(cat "$dir/errors.txt")"; return 1; }
  [ -f "$dir/OUT.DXF" ] || { echo "  the source was not found under its edited name"; return 1; }
}

# The last screen cannot be written: the run-time error report, not a silent success.
failed_output_is_a_run_time_error() {
  local errors="$scratch/full_errors.txt"
  printf 'e' | "$vornix" > /dev/full 2> "$errors"
  local code=$?
  [ "$code" -eq 162 ] || { echo "  exit $code"; return 1; }
  grep -qx "Run-time error 162: console output failed" "$errors" || { echo "  stderr: $(cat "$errors")"; return 1; }
}

# A kill or a hang-up in the middle of a translation (at the blend question, when its
# temporary files exist): the terminal comes back as it was and no temporary file stays.
end_signals_clean_up() {
  local sig
  for sig in TERM HUP; do
    local dir="$scratch/signal_$sig"; mkdir -p "$dir"
    printf 'LINE 0, 0, 0, 10, 10, 0\r\nTEXT 1, 1, "A", 0, 2, 1\r\n' > "$dir/PART.TVR"
    : > "$dir/MINE.TMP"
    new_terminal "cd '$dir' && PS1='$ ' bash --norc -i"
    wait_for '$' || return 1
    save_modes before; echo_mark BEFORE-MARK
    wait_for "BEFORE-MARK" || return 1
    keys "'$vornix'; echo EXIT=\$?" Enter
    wait_for "Your choice:" || return 1
    keys a
    wait_for "PLEASE NOTE:" || return 1
    keys Space PART Enter OUT Enter
    answer_until "Text and Graphics Blend" || return 1
    ls "$dir" | grep -q "TABLE.TMP" || { echo "  no temporary file to clean up"; return 1; }
    local shell_pid
    shell_pid=$(tm display-message -p -t e2e '#{pane_pid}')
    pkill "-$sig" -P "$shell_pid" -x vornix
    if [ "$sig" = TERM ]; then wait_for "EXIT=143" || return 1; else wait_for "EXIT=129" || return 1; fi
    save_modes after; keys "cmp before after && echo SAME-MODES" Enter
    wait_for "SAME-MODES" || return 1
    local left
    left=$(cd "$dir" && ls | grep -E '\.(TMP|ARR|BLK)$' | grep -v '^MINE.TMP$')
    [ -z "$left" ] || { echo "  left behind after SIG$sig: $left"; return 1; }
    [ -f "$dir/MINE.TMP" ] || { echo "  the user's own MINE.TMP was erased"; return 1; }
  done
}

# Keys piped in and the screen sent to a file, no terminal anywhere: a kill at the blend
# question still ends by unwinding, and the translation's temporary files go.
end_signal_without_a_terminal() {
  local dir="$scratch/signal_piped"; mkdir -p "$dir"
  printf 'LINE 0, 0, 0, 10, 10, 0\r\nTEXT 1, 1, "A", 0, 2, 1\r\n' > "$dir/PART.TVR"
  : > "$dir/MINE.TMP"
  mkfifo "$dir/keys"
  (cd "$dir" && exec "$vornix" < keys > screen.txt 2> errors.txt) &
  local pid=$!
  exec 7> "$dir/keys"
  printf 'a PART\nOUT\n\r\r\r\r\r\r\r' >&7   # up to the blend question, unanswered
  local i
  for i in $(seq 1 100); do [ -f "$dir/TABLE.TMP" ] && break; sleep 0.05; done
  sleep 0.3
  [ -f "$dir/TABLE.TMP" ] || { echo "  no temporary file to clean up"; exec 7>&-; return 1; }
  kill -TERM "$pid"
  wait "$pid"
  local code=$?
  exec 7>&-
  [ "$code" -eq 143 ] || { echo "  exit $code: $(cat "$dir/errors.txt")"; return 1; }
  local left
  left=$(cd "$dir" && ls | grep -E '\.(TMP|ARR|BLK)$' | grep -v '^MINE.TMP$')
  [ -z "$left" ] || { echo "  left behind: $left"; return 1; }
  [ -f "$dir/MINE.TMP" ] || { echo "  the user's own MINE.TMP was erased"; return 1; }
}

run_test menu_as_drawn
run_test missing_source_lists_the_drive
run_test drive_error_asks_for_a_drive
run_test exit_restores_the_terminal
run_test small_terminal_gets_a_notice
run_test arrow_key_before_a_name
run_test keys_without_enter_when_output_is_redirected
run_test piped_keys_edit_names
run_test failed_output_is_a_run_time_error
run_test end_signals_clean_up
run_test end_signal_without_a_terminal
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
