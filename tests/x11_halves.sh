# SPDX-FileCopyrightText: 2026 The Varnelo developers
#
# SPDX-License-Identifier: MIT

# Sourced by a real-X test made of parts that share nothing: run with no
# part named, the test runs itself twice at once, each run with half of the
# parts, on an X server, in a folder and with a program of its own, and ends
# with their outcome. Most of a part's time goes to waiting for the program,
# the server or a lock, so two at once take little longer than one.
#   . x11_halves.sh
#   [ $# -gt 1 ] || run_halves "$0" "$1" "PART..." "PART..."
#   parts=" PART... "    (the parts this run was given; then `part NAME`)
# The first half's output, then the second's, each line led by its parts.

# NAME is one of the parts this run was given.
part() { [[ $parts == *" $1 "* ]]; }

run_halves() {
  local script=$1 program=$2 logs status=0 second=0
  local halves=()
  logs=$(mktemp -d)
  trap 'kill "${halves[@]}" 2>/dev/null || true; wait; rm -rf "$logs"' EXIT
  trap 'exit 1' INT TERM
  bash "$script" "$program" $3 >"$logs/1" 2>&1 & halves+=($!)
  bash "$script" "$program" $4 >"$logs/2" 2>&1 & halves+=($!)
  wait "${halves[0]}" || status=$?
  wait "${halves[1]}" || second=$?
  halves=()
  [ "$status" -ne 0 ] || status=$second
  if [ "$status" -eq 77 ]; then
    # A missing tool skips both halves alike: its "SKIP: reason" line once,
    # as the test runner reads it.
    cat "$logs/1"
  else
    sed "s/^/$3: /" "$logs/1"
    sed "s/^/$4: /" "$logs/2"
  fi
  exit "$status"
}
