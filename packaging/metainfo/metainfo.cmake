# SPDX-License-Identifier: MIT
# Writes the AppStream metadata METAINFO_OUT from METAINFO_IN. The home page
# (ORVI_HOMEPAGE) and the screenshots (under ORVI_SCREENSHOTS_URL) are named only
# when given. Included by the build, or run on its own:
#   cmake -DMETAINFO_IN=... -DMETAINFO_OUT=... [-DORVI_HOMEPAGE=...] \
#         [-DORVI_SCREENSHOTS_URL=...] -P metainfo.cmake
set(ORVI_METAINFO_URLS "")
function(xml_escape var)
  string(REPLACE "&" "&amp;" text "${${var}}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()
set(homepage "${ORVI_HOMEPAGE}")
xml_escape(homepage)
if(ORVI_HOMEPAGE)
  string(APPEND ORVI_METAINFO_URLS "  <url type=\"homepage\">${homepage}</url>\n")
endif()
if(ORVI_SCREENSHOTS_URL)
  string(REGEX REPLACE "/+$" "" shots "${ORVI_SCREENSHOTS_URL}")
  xml_escape(shots)
  string(APPEND ORVI_METAINFO_URLS "  <screenshots>
    <screenshot type=\"default\">
      <caption>The settings dialog with its live preview</caption>
      <image>${shots}/dialog.png</image>
    </screenshot>
    <screenshot>
      <caption>Figures in the eclectic variety</caption>
      <image>${shots}/orvi.png</image>
    </screenshot>
  </screenshots>
")
endif()
configure_file(${METAINFO_IN} ${METAINFO_OUT} @ONLY)
