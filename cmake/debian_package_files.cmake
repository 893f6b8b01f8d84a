# SPDX-FileCopyrightText: 2026 The Varnelo developers
#
# SPDX-License-Identifier: MIT

# Run by CPack on the staged package tree before the .deb is made: strips the
# program as dh_strip does and adds the documents of /usr/share/doc/varnelo/
# and the lintian override for the first changelog entry.
# CPACK_TEMPORARY_DIRECTORY is the staged tree; VARNELO_SOURCE_DIR and
# VARNELO_STRIP come from the project's CPack configuration.
set(stage ${CPACK_TEMPORARY_DIRECTORY})
if(NOT IS_DIRECTORY "${stage}/usr/bin")
  message(FATAL_ERROR "no staged tree at ${stage}")
endif()

file(GLOB programs "${stage}/usr/bin/*")
foreach(program IN LISTS programs)
  execute_process(
    COMMAND ${VARNELO_STRIP} --remove-section=.comment --remove-section=.note ${program}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()

set(doc ${stage}/usr/share/doc/varnelo)
file(MAKE_DIRECTORY ${doc})
file(COPY_FILE ${VARNELO_SOURCE_DIR}/packaging/debian/copyright ${doc}/copyright)
foreach(pair "packaging/debian/changelog:changelog.Debian" "NEWS:NEWS")
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 name)
  file(COPY_FILE ${VARNELO_SOURCE_DIR}/${source} ${doc}/${name})
  # -n: no name or time stamp in the header, so the package is reproducible.
  execute_process(COMMAND gzip -9nf ${doc}/${name} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(MAKE_DIRECTORY ${stage}/usr/share/lintian/overrides)
file(COPY_FILE ${VARNELO_SOURCE_DIR}/packaging/debian/lintian-overrides
  ${stage}/usr/share/lintian/overrides/varnelo)
file(CHMOD_RECURSE ${stage}/usr/share/lintian FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(CHMOD_RECURSE ${stage}/usr/share/doc FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
