# SPDX-License-Identifier: MIT
# The release from its one home, src/cli/version.h (kVersion = "2.00"), for what
# the build writes it into: ORVI_VERSION ("2.00") and ORVI_VERSION_NUMBERS
# ("2,0,0,0", the four numbers of a Windows version resource).
file(STRINGS ${PROJECT_SOURCE_DIR}/src/cli/version.h ORVI_VERSION REGEX "kVersion = \"[^\"]+\"")
string(REGEX REPLACE ".*\"([^\"]+)\".*" "\\1" ORVI_VERSION "${ORVI_VERSION}")
string(REGEX MATCHALL "[0-9]+" _orvi_version_parts "${ORVI_VERSION}")
list(APPEND _orvi_version_parts 0 0 0 0)
list(SUBLIST _orvi_version_parts 0 4 _orvi_version_parts)
# "00" is the number 0.
set(ORVI_VERSION_NUMBERS "")
foreach(part IN LISTS _orvi_version_parts)
  math(EXPR part "${part}")
  list(APPEND ORVI_VERSION_NUMBERS ${part})
endforeach()
list(JOIN ORVI_VERSION_NUMBERS "," ORVI_VERSION_NUMBERS)
