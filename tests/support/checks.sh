# Sourced by the shell tests: a scratch folder of the test's own (removed at the end; kept
# when KEEP is set), made the current directory, and check NAME CONDITION..., which counts
# and names each failure; finish prints the counts and gives the exit status.
scratch=$(mktemp -d "/tmp/${1:-vornix_test}_XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
passed=0
failed=0
check() {
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $name"; fi
}
finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
