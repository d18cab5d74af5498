# Sourced by the test scripts: the tally of their checks, and their
# arguments by name.

passes=0
failures=0

check() {  # description, expected, actual
  if [ "$2" == "$3" ]; then
    echo "ok: $1"
    passes=$((passes + 1))
  else
    printf 'FAIL: %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}

# A check that a command succeeds; its output is shown when it fails.
check_that() {  # description, command...
  local what=$1 out
  shift
  out=$(mktemp)
  if "$@" >"$out" 2>&1; then
    echo "ok: $what"
    passes=$((passes + 1))
  else
    echo "FAIL: $what"
    sed 's/^/    /' "$out"
    failures=$((failures + 1))
  fi
  rm -f "$out"
}

# Ends the test at once, as failed.
give_up() {  # description
  echo "FAIL: $1"
  echo "$passes passed, $((failures + 1)) failed"
  exit 1
}

# The tally; fails when a check failed.
finish() {
  echo "$passes passed, $failures failed"
  [ "$failures" -eq 0 ]
}

# Sets the named variables to the script's arguments, in the order of its
# usage line; the script ends with that line when one is missing. Any
# further arguments are left in the array rest.
name_arguments() {  # name... -- argument...
  local names=() name
  while [ "$1" != -- ]; do
    names+=("$1")
    shift
  done
  shift
  if [ $# -lt ${#names[@]} ]; then
    echo "usage: $(basename "$0") ${names[*]^^}" >&2
    exit 2
  fi
  for name in "${names[@]}"; do
    printf -v "$name" '%s' "$1"
    shift
  done
  rest=("$@")
}
