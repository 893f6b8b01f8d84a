# SPDX-FileCopyrightText: 2026 The Varnelo developers
#
# SPDX-License-Identifier: MIT

# Qt Test takes every slot whose name ends in "_data" as the data function of
# the test of the same name without it, and never runs it as a test. A test
# named "..._data" by accident, or whose test function is commented out or
# left out by the preprocessor, is silently skipped; fail instead.
#
# Reads the slots as moc compiled them: the JSON description moc writes next
# to each suite's generated code (AUTOMOC_MOC_OPTIONS --output-json).
#   -DMOC_JSON=<file>;<file>...   one per suite
cmake_policy(SET CMP0057 NEW) # if(... IN_LIST ...)
set(orphans "")
set(suites_read 0)
foreach(json_file IN LISTS MOC_JSON)
  if(NOT EXISTS "${json_file}")
    message(FATAL_ERROR "${json_file} is missing: is the suite built with moc's --output-json?")
  endif()
  file(READ "${json_file}" json)
  math(EXPR suites_read "${suites_read} + 1")
  string(JSON class_count LENGTH "${json}" classes)
  if(class_count EQUAL 0)
    continue()
  endif()
  math(EXPR last_class "${class_count} - 1")
  foreach(c RANGE ${last_class})
    string(JSON class_name GET "${json}" classes ${c} className)
    string(JSON slot_count ERROR_VARIABLE no_slots LENGTH "${json}" classes ${c} slots)
    if(no_slots OR slot_count EQUAL 0)
      continue()
    endif()
    set(names "")
    math(EXPR last_slot "${slot_count} - 1")
    foreach(s RANGE ${last_slot})
      string(JSON slot_name GET "${json}" classes ${c} slots ${s} name)
      list(APPEND names "${slot_name}")
    endforeach()
    foreach(slot_name IN LISTS names)
      if(slot_name MATCHES "^(.+)_data$")
        if(NOT CMAKE_MATCH_1 IN_LIST names)
          list(APPEND orphans
               "${class_name}: ${slot_name}() has no ${CMAKE_MATCH_1}() and never runs")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()
if(suites_read EQUAL 0)
  message(FATAL_ERROR "no suite to check")
endif()
if(orphans)
  list(JOIN orphans "\n" message)
  message(FATAL_ERROR "${message}")
endif()
message(STATUS "${suites_read} suites: every _data slot has its test")
