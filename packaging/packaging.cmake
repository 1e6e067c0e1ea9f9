# Installation into a prefix (bin, desktop entry, metadata, manual, icons) and the Debian
# package.
include(GNUInstallDirs)
set(LODRA_APP_ID io.github.lodra.lodra)
set(lodra_maintainer "Lodra developers <lodra@lodra.invalid>")
set(LODRA_PACKAGE_MAINTAINER "${lodra_maintainer}"
  CACHE STRING "Maintainer of the Debian package, also in its changelog")
# Build directories made before keep the earlier default, a host lintian rejects.
if(LODRA_PACKAGE_MAINTAINER STREQUAL "Lodra developers <lodra@localhost>")
  set(LODRA_PACKAGE_MAINTAINER "${lodra_maintainer}" CACHE STRING
    "Maintainer of the Debian package, also in its changelog" FORCE)
endif()
set(generated ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS lodra RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${LODRA_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_CURRENT_LIST_DIR}/${LODRA_APP_ID}.metainfo.xml.in
  ${generated}/${LODRA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${generated}/${LODRA_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog, compressed as Debian keeps them (no timestamp).
execute_process(COMMAND date -u -R -d "${LODRA_RELEASE_DATE} 12:00"
  OUTPUT_VARIABLE LODRA_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND date -u -d "${LODRA_RELEASE_DATE} 12:00" +%s
  OUTPUT_VARIABLE LODRA_RELEASE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/lodra.1.in ${generated}/lodra.1 @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${generated}/changelog @ONLY)
foreach(doc lodra.1 changelog)
  add_custom_command(OUTPUT ${generated}/${doc}.gz
    COMMAND gzip -9 -n -k -f ${generated}/${doc}
    DEPENDS ${generated}/${doc} VERBATIM)
endforeach()
add_custom_target(lodra_docs ALL DEPENDS ${generated}/lodra.1.gz ${generated}/changelog.gz)
install(FILES ${generated}/lodra.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${generated}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lodra.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual page in Japanese, written in UTF-8 and made into the ASCII page groff breaks
# into lines (packaging/roff_ja.cpp). Qt's own texts (the buttons of boxes and dialogs,
# the edit box's menu) follow the program's language where Qt's translations are there.
add_executable(lodra_roff_ja ${CMAKE_CURRENT_LIST_DIR}/roff_ja.cpp)
target_link_libraries(lodra_roff_ja PRIVATE Qt6::Core)
configure_file(${CMAKE_CURRENT_LIST_DIR}/lodra.ja.1.in ${generated}/lodra.ja.1.utf8 @ONLY)
add_custom_command(OUTPUT ${generated}/ja/lodra.1.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}/ja
  COMMAND lodra_roff_ja ${generated}/lodra.ja.1.utf8 ${generated}/ja/lodra.1
  COMMAND gzip -9 -n -k -f ${generated}/ja/lodra.1
  DEPENDS lodra_roff_ja ${generated}/lodra.ja.1.utf8 VERBATIM)
add_custom_target(lodra_docs_ja ALL DEPENDS ${generated}/ja/lodra.1.gz)
install(FILES ${generated}/ja/lodra.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)

# The window shows the same icon, also when the program is not installed.
qt_add_resources(lodra lodra_icon PREFIX /icons BASE ${CMAKE_CURRENT_LIST_DIR}
  FILES ${CMAKE_CURRENT_LIST_DIR}/lodra.svg)

# Bitmap icons for menus and panels that do not scale the SVG themselves.
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  set(icon_files)
  foreach(size 16 24 32 48 64 128 256)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/lodra.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${CMAKE_CURRENT_LIST_DIR}/lodra.svg
      DEPENDS ${CMAKE_CURRENT_LIST_DIR}/lodra.svg
      VERBATIM)
    list(APPEND icon_files ${png})
    install(FILES ${png}
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(lodra_icons ALL DEPENDS ${icon_files})
else()
  # A warning, on stderr: scripts/run.sh shows no other output of CMake.
  message(WARNING "No rsvg-convert (Debian package librsvg2-bin): the icon is installed as SVG "
    "only, without the bitmap sizes that menus and panels need")
endif()

# cpack -G DEB in the build directory makes lodra_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lodra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Lodra developers")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "triangle of binomial coefficients coloured by residue")
# Lines of at most 80 columns, as dpkg shows them.
set(CPACK_PACKAGE_DESCRIPTION
  "Lodra draws the first rows (1 to 512) of the triangle of binomial\n\
coefficients as hexagonally packed circles, each coloured by its residue\n\
modulo 2 to 10. Colours are given by drag and drop, the mouse wheel or a\n\
pinch changes the number of rows, the status bar shows the value under the\n\
pointer, and the picture can be copied to the clipboard as a bitmap, an\n\
Enhanced Metafile or SVG.")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LODRA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# What the linker does not see: the Wayland platform plugin (the X11 one comes with
# libqt6gui6), the SVG icon engine for the window's icon and the fonts the window asks for.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-wayland, libqt6svg6, fonts-liberation2, fonts-ipafont-gothic")
# dpkg-shlibdeps (dpkg-dev) adds the linked libraries with their minimum versions.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
    ", libqt6core6, libqt6gui6, libqt6widgets6, libqt6printsupport6, libuemf0, libstdc++6, libc6")
endif()
# The same package from the same sources: the time stamps come from the last commit
# (CPACK_* variables reach cpack).
set(CPACK_LODRA_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_LODRA_RELEASE_EPOCH ${LODRA_RELEASE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/source_date.cmake)
include(CPack)
