#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Varnelo developers
#
# SPDX-License-Identifier: MIT

# Runs the Windows key suite (tst_keys_windows.exe) under Wine with windows
# on an X server of its own: Xvfb with its key repeat, openbox, another
# program to switch to (xmessage), and xdotool, which the suite starts to
# press keys on the server's keyboard.
#   keys_windows_x11.sh SUITE WINE [ARGUMENTS...]
# Uses the Wine prefix in WINEPREFIX and waits until no other program runs
# in it: Wine's desktop keeps the display of the program that started it,
# and the other suites run without one. Skips (77) without Xvfb, openbox,
# xdotool or xmessage; with CI=true it fails instead.
set -euo pipefail
suite=$1 wine=$2
shift 2
for tool in Xvfb:xvfb openbox:openbox xdotool:xdotool xmessage:x11-utils; do
  if ! command -v "${tool%:*}" >/dev/null; then
    if [ "${CI:-}" = true ]; then
      echo "FAIL: ${tool%:*} is not installed (Debian package ${tool#*:}), and CI runs every test"
      exit 1
    fi
    echo "SKIP: ${tool%:*} is not installed (Debian package ${tool#*:})"
    exit 77
  fi
done
wineserver=$(dirname "$(readlink -f "$wine")")/wineserver
[ -x "$wineserver" ] || wineserver=wineserver

work=$(mktemp -d)
session_pids=()
end_session() {
  # Wine's desktop ends with the suite; only then the display goes.
  timeout 30 "$wineserver" -w 2>/dev/null || "$wineserver" -k 2>/dev/null || true
  for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap end_session EXIT

. "$(dirname "$0")/x11_display.sh"
# The other program, in a corner where the suite's windows do not cover it.
xmessage -name varnelo-other-program -geometry +900+800 'another program' >/dev/null 2>&1 &
session_pids+=($!)
xdotool search --sync --classname varnelo-other-program >/dev/null

# The suite presses keys through this script: xdotool, then its exit status
# in a file the suite waits for (Wine does not wait for a Unix program).
cat >"$work/xdotool" <<'SCRIPT'
#!/bin/sh
# xdotool STATUS-FILE ARGUMENTS...
status=$1
shift
xdotool "$@"
echo $? >"$status.part" && mv "$status.part" "$status"
SCRIPT
chmod +x "$work/xdotool"
mkdir "$work/status"
export VARNELO_XDOTOOL=$work/xdotool VARNELO_XDOTOOL_STATUS=$work/status

if ! timeout 60 "$wineserver" -w 2>/dev/null; then
  echo "FAIL: other programs still run in the Wine prefix ${WINEPREFIX:-~/.wine}"
  exit 1
fi
"$wine" "$suite" "$@"
