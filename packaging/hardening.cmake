# The hardening Debian builds its packages with, as dpkg-buildflags gives it, with
# immediate binding on top: stack protector, fortified libc calls, read-only relocations
# bound at start-up, and a position-independent executable. The build type keeps its own
# optimisation; fortification needs one, so Debug, sanitizer and fuzzer builds go without.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
option(LODRA_HARDENING "Harden optimised builds as Debian does, where dpkg-buildflags is found" ON)
set(lodra_hardened OFF)
if(LODRA_HARDENING AND NOT LODRA_SANITIZE AND NOT LODRA_FUZZ
    AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  if(DPKG_BUILDFLAGS)
    set(lodra_hardened ON)
  else()
    # A warning, on stderr: scripts/run.sh shows no other output of CMake.
    message(WARNING "No dpkg-buildflags (Debian package dpkg-dev): this build is not hardened")
  endif()
endif()

if(lodra_hardened)
  set(lodra_buildflags)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
        "DEB_CXXFLAGS_MAINT_STRIP=-g -O2" ${DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    if(kind STREQUAL LDFLAGS)
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
    list(APPEND lodra_buildflags ${flags})
  endforeach()
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  list(JOIN lodra_buildflags " " lodra_buildflags)
  message(STATUS "Hardened with: ${lodra_buildflags} and PIE")
endif()
