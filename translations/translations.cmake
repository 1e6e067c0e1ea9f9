# The program's texts in English: lrelease (Debian: qt6-l10n-tools) builds the .qm files
# from translations/*.ts, and they are linked into the program as resources under
# :/translations, where app/language.cpp looks for them: the program and its tests find
# them wherever they run, installed or not, and the installed program cannot meet a
# translation of another version.
set(lodra_qt_bin ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
find_program(LODRA_LRELEASE lrelease PATHS ${lodra_qt_bin} NO_DEFAULT_PATH)
find_program(LODRA_LUPDATE lupdate PATHS ${lodra_qt_bin} NO_DEFAULT_PATH)
if(NOT LODRA_LRELEASE OR NOT LODRA_LUPDATE)
  message(FATAL_ERROR "Qt's lrelease and lupdate are not in ${lodra_qt_bin}: install qt6-l10n-tools")
endif()

set(lodra_qm_dir ${PROJECT_BINARY_DIR}/translations)
set(lodra_qm_files)
foreach(language en ja)
  set(ts ${CMAKE_CURRENT_LIST_DIR}/lodra_${language}.ts)
  set(qm ${lodra_qm_dir}/lodra_${language}.qm)
  add_custom_command(OUTPUT ${qm}
    COMMAND ${LODRA_LRELEASE} -silent ${ts} -qm ${qm}
    DEPENDS ${ts} VERBATIM)
  list(APPEND lodra_qm_files ${qm})
endforeach()
qt_add_resources(lodracore lodra_translations PREFIX /translations BASE ${lodra_qm_dir}
  FILES ${lodra_qm_files})

# cmake --build BUILD --target lodra_update_translations: the .ts files take the texts of
# the sources; then translate what is unfinished in lodra_en.ts.
add_custom_target(lodra_update_translations
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/update.sh ${LODRA_LUPDATE} ${PROJECT_SOURCE_DIR}
    ${CMAKE_CURRENT_LIST_DIR}
  VERBATIM)
