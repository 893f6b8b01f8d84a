#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Varnelo developers
#
# SPDX-License-Identifier: MIT

"""Writes the notices of the third-party code built into the static varnelo.exe.

  third_party_notices.py QTBASE_SOURCE_DIR MINGW_COPYRIGHT OUTPUT

Each entry comes from Qt's own qt_attribution.json beside the code, with the
licence text it names, so the notices follow the Qt source that was built.
"""
import json
import sys
from pathlib import Path

# The attribution files of the parts of qtbase that the static Qt for Windows
# compiles into Qt Core, Qt Gui, Qt Widgets and the windows platform plugin,
# with the features script/windows-qt leaves on. Entries for other platforms
# (macOS) or for code left out (PDF writing) are skipped by their id.
ATTRIBUTIONS = [
    "src/corelib/text", "src/corelib/tools",
    "src/3rdparty/blake2", "src/3rdparty/double-conversion", "src/3rdparty/easing",
    "src/3rdparty/md4", "src/3rdparty/md5", "src/3rdparty/pcre2", "src/3rdparty/rfc6234",
    "src/3rdparty/sha1", "src/3rdparty/sha3", "src/3rdparty/tinycbor", "src/3rdparty/zlib",
    "src/gui/painting", "src/3rdparty/freetype", "src/3rdparty/harfbuzz-ng",
    "src/3rdparty/icc", "src/3rdparty/libpng", "src/3rdparty/md4c",
]
SKIPPED_IDS = {"qeventdispatcher_cf"}


def entries(qtbase: Path, folder: str):
    text = (qtbase / folder / "qt_attribution.json").read_text(encoding="utf-8")
    # Qt's attribution files carry line breaks inside strings.
    data = json.loads(text, strict=False)
    for entry in data if isinstance(data, list) else [data]:
        if entry["Id"] not in SKIPPED_IDS:
            yield entry


def one_line(value: str) -> str:
    return " ".join(value.split())


def main() -> int:
    qtbase, mingw_copyright, output = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    version = (qtbase / ".cmake.conf").read_text(encoding="utf-8")
    qt_version = next(line.split('"')[1] for line in version.splitlines()
                      if line.startswith("set(QT_REPO_MODULE_VERSION"))
    parts = [
        "Third-party notices for varnelo.exe\n"
        "===================================\n\n"
        f"varnelo.exe contains Qt {qt_version} (Qt Core, Qt Gui, Qt Widgets and the\n"
        "windows platform plugin), linked in statically under the GNU Lesser General\n"
        "Public License version 3 (licenses/Qt-LGPL-3.0.txt, with the GNU General Public\n"
        "License version 3 it builds on in licenses/GPL-3.0.txt; see RELINKING.txt).\n"
        "Qt in turn contains the code listed below, each under its own licence, whose\n"
        "text follows its entry. It also contains the MinGW-w64 runtime and\n"
        "winpthreads (last entry) and the GCC runtime libraries (libstdc++, libgcc),\n"
        "which are under the GPL version 3 with the GCC Runtime Library Exception and\n"
        "ask for no notice in a program built with them.\n"
    ]
    for folder in ATTRIBUTIONS:
        for entry in entries(qtbase, folder):
            heading = f"{entry['Name']}"
            lines = [heading, "-" * len(heading)]
            for key in ("Version", "Copyright", "License"):
                if entry.get(key):
                    lines.append(f"{key}: {one_line(entry[key])}")
            if entry.get("QtUsage"):
                lines.append(f"Used: {one_line(entry['QtUsage'])}")
            body = "\n".join(lines) + "\n"
            licence_file = entry.get("LicenseFile")
            if licence_file:
                licence = (qtbase / folder / licence_file).read_text(encoding="utf-8", errors="replace")
                body += "\n" + licence.strip("\n") + "\n"
            parts.append(body)
    parts.append("MinGW-w64 runtime and winpthreads\n"
                 "---------------------------------\n"
                 "The copyright file of Debian's mingw-w64 package, which these come from:\n\n"
                 + mingw_copyright.read_text(encoding="utf-8").strip("\n") + "\n")
    output.write_text("\n\n".join(parts), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
