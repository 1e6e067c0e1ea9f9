# Read by cpack before it makes a package: the time stamps in the package are those of the
# last commit, so that the same sources give the same package byte for byte. A
# SOURCE_DATE_EPOCH the caller set holds; outside a git checkout (a source archive) the
# package takes noon of this version's release day.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git log -1 --format=%ct
    WORKING_DIRECTORY "${CPACK_LODRA_SOURCE_DIR}"
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE failed ERROR_QUIET)
  if(failed OR NOT epoch MATCHES "^[0-9]+$")
    set(epoch "${CPACK_LODRA_RELEASE_EPOCH}")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
