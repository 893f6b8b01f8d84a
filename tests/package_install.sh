#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Varnelo developers
#
# SPDX-License-Identifier: MIT

# Builds the Debian package, installs it with apt-get, starts the installed
# program from PATH as an ordinary user under Xvfb until its window shows,
# checks that its settings file lands in that user's data directory, and
# removes the package again, which must leave the user's files alone.
#   package_install.sh SOURCE_DIR
# Needs root (apt-get, a new user); exits 77 (skipped) otherwise.
set -euo pipefail
src=$(realpath "$1")
user=varnelo-pkgtest

if [ "$(id -u)" != 0 ]; then
  echo "SKIPPED: the package test installs a package and adds a user, which needs root"
  exit 77
fi
# One package test at a time on a machine: they install the same package and
# add the same user.
exec 9>/var/lock/varnelo-package-test.lock
flock 9
if dpkg-query -W -f='${Status}' varnelo 2>/dev/null | grep -q "install ok installed"; then
  echo "SKIPPED: a varnelo package is already installed here; the test will not replace it"
  exit 77
fi

work=$(mktemp -d)
cleanup() {
  apt-get -o DPkg::Lock::Timeout=300 remove -y -qq varnelo >/dev/null 2>&1 || true
  if id "$user" >/dev/null 2>&1; then userdel -r "$user" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$src/script/package" "$work/out" >"$work/package.log" 2>&1 || { tail -n 30 "$work/package.log"; fail "script/package"; }
deb=$(ls "$work"/out/varnelo_*_amd64.deb)
echo "built $(basename "$deb")"
export DEBIAN_FRONTEND=noninteractive
apt-get -o DPkg::Lock::Timeout=300 install -y -qq "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "apt-get install"; }
[ "$(command -v varnelo)" = /usr/bin/varnelo ] || fail "varnelo is not on PATH as /usr/bin/varnelo"

useradd --create-home --shell /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)
# The user's session: the program from PATH, under Xvfb. The first start asks
# for the measurement before the window shows; Enter answers it. Then one
# record is saved with the save button (計測ﾃﾞｰﾀｰと計算結果のﾌｧｲﾙ出力).
su - "$user" -c 'xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "
  varnelo & pid=\$!
  shown=no
  for _ in \$(seq 150); do
    if xdotool search --onlyvisible --name \"Varnelo +Oskamur\" >/dev/null; then shown=yes; break; fi
    xdotool key Return 2>/dev/null || true
    sleep 0.2
  done
  if [ \$shown = yes ]; then
    window=\$(xdotool search --onlyvisible --name \"Varnelo +Oskamur\" | head -n 1)
    xdotool mousemove --window \$window 140 572 click 1
    for _ in \$(seq 50); do [ -f ~/.local/share/varnelo/sp-dbase.txt ] && break; sleep 0.2; done
  fi
  kill \$pid
  echo window shown: \$shown
"' >"$work/run.log" 2>&1 || true
cat "$work/run.log" | grep -v XDG_RUNTIME_DIR || true
grep -q "window shown: yes" "$work/run.log" || fail "the installed program's window did not show"

settings=$home/.local/share/varnelo/zofspcalc.ini
[ -f "$settings" ] || fail "no settings file in the user's data directory ($settings)"
[ "$(stat -c %U "$settings")" = "$user" ] || fail "the settings file does not belong to $user"
[ ! -e /usr/bin/zofspcalc.ini ] || fail "a settings file was written beside the program in /usr/bin"
echo "settings file: $settings"
records=$home/.local/share/varnelo/sp-dbase.txt
[ -f "$records" ] || fail "saving a record did not write $records"

apt-get -o DPkg::Lock::Timeout=300 remove -y -qq varnelo >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "apt-get remove"; }
[ ! -e /usr/bin/varnelo ] || fail "/usr/bin/varnelo is still there after apt-get remove"
[ -f "$settings" ] && [ -f "$records" ] || fail "apt-get remove took the user's files"
echo "package test: ok"
