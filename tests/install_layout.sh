#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Varnelo developers
#
# SPDX-License-Identifier: MIT

# Installs the build into a staging directory, as a package would, and checks
# the files a desktop needs: their list, the desktop entry and the AppStream
# metadata through their validators, the manual page through groff, and the
# one version everywhere.
#   install_layout.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
actual=$(cd "$stage" && find . -type f | sort)
expected=$(sort <<'LIST'
./usr/bin/varnelo
./usr/share/applications/org.varnelo.Varnelo.desktop
./usr/share/icons/hicolor/256x256/apps/org.varnelo.Varnelo.png
./usr/share/icons/hicolor/48x48/apps/org.varnelo.Varnelo.png
./usr/share/icons/hicolor/scalable/apps/org.varnelo.Varnelo.svg
./usr/share/man/ja/man1/varnelo.1.gz
./usr/share/man/man1/varnelo.1.gz
./usr/share/metainfo/org.varnelo.Varnelo.metainfo.xml
LIST
)
if [ "$actual" != "$expected" ]; then
  echo "installed files differ from the expected list:"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi

share=$stage/usr/share
desktop-file-validate "$share/applications/org.varnelo.Varnelo.desktop"
grep -qx 'Exec=varnelo' "$share/applications/org.varnelo.Varnelo.desktop"
appstreamcli validate --no-net --pedantic "$share/metainfo/org.varnelo.Varnelo.metainfo.xml"

for size in 48 256; do
  file "$share/icons/hicolor/${size}x$size/apps/org.varnelo.Varnelo.png" |
    grep -q "PNG image data, $size x $size," || { echo "icon $size px is not a ${size}x$size PNG"; exit 1; }
done

# groff reports every warning on standard error; a clean page has none. The
# Japanese page is set flush left, so no line needs spaces stretched.
for page in man1/varnelo.1.gz ja/man1/varnelo.1.gz; do
  warnings=$(zcat "$share/man/$page" | LC_ALL=C.UTF-8 groff -k -man -Tutf8 -ww -z 2>&1)
  if [ -n "$warnings" ]; then echo "$page: $warnings"; exit 1; fi
done
man_page=$(zcat "$share/man/man1/varnelo.1.gz")
ja_page=$(zcat "$share/man/ja/man1/varnelo.1.gz")
# Both pages carry the worked example with the same numbers.
for number in 26.003 -10.002 14.003; do
  for page in "$man_page" "$ja_page"; do
    grep -qF -- "${number/-/\\-}" <<<"$page" || { echo "a manual page lacks the example's $number"; exit 1; }
  done
done

grep -q "<release version=\"$version\"" "$share/metainfo/org.varnelo.Varnelo.metainfo.xml" ||
  { echo "metainfo does not carry version $version"; exit 1; }
for page in "$man_page" "$ja_page"; do
  grep -q "^\.TH VARNELO 1 .* \"varnelo $version\"" <<<"$page" ||
    { echo "a manual page does not carry version $version"; exit 1; }
done
echo "install layout: ok"
