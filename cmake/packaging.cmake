# A Debian package (DEB generator). dpkg-shlibdeps finds the libraries the
# program links; the rest is what it needs at run time but does not link: a
# Japanese gothic face, Qt's Japanese texts, and xdg-utils to find and start
# the text editor for the record file.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Varnelo")
set(CPACK_PACKAGE_CONTACT "Varnelo maintainers <maintainers@varnelo.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "centre and diameter of a round feature from three probed points")
set(CPACK_PACKAGE_DESCRIPTION
  "Varnelo computes the centre of a bore or a shaft and its diameter, corrected\n\
by the contact tip, from three probed points. It keeps a time-stamped record\n\
of the measurements in a Shift_JIS text file. The window is in Japanese.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-ipafont-gothic | fonts-noto-cjk, qt6-translations-l10n, xdg-utils")
include(CPack)
