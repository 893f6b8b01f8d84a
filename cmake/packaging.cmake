# SPDX-FileCopyrightText: 2026 The Varnelo developers
#
# SPDX-License-Identifier: MIT

# A Debian package (DEB generator). dpkg-shlibdeps finds the libraries the
# program links; the rest is what it needs at run time but does not link: a
# Japanese gothic face, Qt's Japanese texts, and xdg-utils to find and start
# the text editor for the record file.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Varnelo")
# The address the project's commits carry; there is no other yet.
set(CPACK_PACKAGE_CONTACT "Varnelo maintainers <maintainers@users.noreply.c-seed-152a2e9e.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "centre and diameter of a round feature from three probed points")
set(CPACK_PACKAGE_DESCRIPTION
  "Varnelo computes the centre of a bore or a shaft and its diameter, corrected\n\
by the contact tip, from three probed points. It keeps a time-stamped record\n\
of the measurements in a Shift_JIS text file. The window is in Japanese.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The first Debian revision of the upstream version: the package carries a
# Debian changelog of its own beside the upstream NEWS.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-ipafont-gothic | fonts-noto-cjk, qt6-translations-l10n, xdg-utils")
# Stripped the way Debian's own packages are (no .comment, no .note), and the
# documents a Debian package carries in /usr/share/doc/varnelo/: both only in
# the package, not in a plain cmake --install.
set(VARNELO_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian_package_files.cmake)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/varnelo_cpack_config.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
  "set(VARNELO_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")\n"
  "set(VARNELO_STRIP \"${CMAKE_STRIP}\")\n")
include(CPack)
