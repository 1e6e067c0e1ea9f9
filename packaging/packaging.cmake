# Installation into a prefix (bin, desktop entry, icons) and the Debian package.
include(GNUInstallDirs)

install(TARGETS lodra RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lodra.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lodra.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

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
  message(STATUS "rsvg-convert not found: the icon is installed as SVG only")
endif()

# cpack -G DEB in the build directory makes lodra_<version>_<arch>.deb.
set(LODRA_PACKAGE_MAINTAINER "Lodra developers <lodra@localhost>"
  CACHE STRING "Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lodra)
set(CPACK_PACKAGE_VENDOR "Lodra developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "triangle of binomial coefficients coloured by residue")
set(CPACK_PACKAGE_DESCRIPTION
  "Lodra draws the first rows (1 to 512) of the triangle of binomial coefficients as\n\
hexagonally packed circles, each coloured by its residue modulo 2 to 10. Colours are\n\
given by drag and drop, the mouse wheel or a pinch changes the number of rows, the\n\
status bar shows the value under the pointer, and the picture can be copied to the\n\
clipboard as a bitmap, an Enhanced Metafile or SVG.")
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
    ", libqt6core6, libqt6gui6, libqt6widgets6, libuemf0, libstdc++6, libc6")
endif()
include(CPack)
