# SPDX-License-Identifier: MIT
# Wayland protocol glue generated at build time with wayland-scanner. Included from
# the top folder: the generated code is C.
enable_language(C)
find_package(PkgConfig REQUIRED)
pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
pkg_get_variable(ORVI_WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
pkg_get_variable(ORVI_WAYLAND_SCANNER_HINT wayland-scanner wayland_scanner)
find_program(ORVI_WAYLAND_SCANNER NAMES wayland-scanner HINTS ${ORVI_WAYLAND_SCANNER_HINT} REQUIRED)
if(NOT ORVI_WAYLAND_PROTOCOLS_DIR)
  message(FATAL_ERROR "wayland-protocols not found (Debian: wayland-protocols)")
endif()

# orvi_wayland_protocol(TARGET XML): adds the client header <name>-client.h and the
# protocol's code to TARGET, which sees the header in its binary folder.
function(orvi_wayland_protocol target xml)
  get_filename_component(name ${xml} NAME_WE)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/protocols)
  set(header ${dir}/${name}-client.h)
  set(code ${dir}/${name}-protocol.c)
  add_custom_command(OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${ORVI_WAYLAND_SCANNER} client-header ${xml} ${header}
    DEPENDS ${xml} VERBATIM)
  add_custom_command(OUTPUT ${code}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${ORVI_WAYLAND_SCANNER} private-code ${xml} ${code}
    DEPENDS ${xml} VERBATIM)
  target_sources(${target} PRIVATE ${header} ${code})
  target_include_directories(${target} PUBLIC ${dir})
endfunction()
