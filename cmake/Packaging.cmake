# Installing and packing Kalvox like any desktop program.
#
# Linux: `cmake --install` puts the programs in bin/, Hilfe.pdf in share/kalvox/ (where the
# program looks for it, ../share/kalvox from its own folder), the icon in the hicolor theme, the
# desktop entry and the AppStream metainfo in their standard places; `cpack -G DEB` packs that
# tree for /usr with the shared-library dependencies dpkg-shlibdeps finds.
#
# Windows (mingw): packaging/windows builds the portable .zip and the NSIS installer.

set(CPACK_PACKAGE_NAME kalvox)
set(CPACK_PACKAGE_VENDOR "Kalvox")
set(CPACK_PACKAGE_CONTACT "Kalvox <kalvox@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "types ready-made lines into the Ultima Online client")
set(CPACK_PACKAGE_DESCRIPTION
    "Kalvox keeps two lists of ready-made lines for a role-playing character, speech texts and emotes,
in plain-text macro files, and types a double-clicked line into the running game client. The
interface is German.")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  if(KALVOX_BUILD_GUI)
    add_subdirectory(${PROJECT_SOURCE_DIR}/packaging/windows ${PROJECT_BINARY_DIR}/packaging/windows)
    if(KALVOX_BUILD_TESTS AND BUILD_TESTING AND DEFINED KALVOX_WINDOWS_SETUP)
      add_subdirectory(${PROJECT_SOURCE_DIR}/tests/packaging ${PROJECT_BINARY_DIR}/tests/packaging)
    endif()
  endif()
  return()
endif()
if(NOT KALVOX_BUILD_GUI)
  return()
endif()

include(GNUInstallDirs)
set(KALVOX_APP_ID de.kalvox.Kalvox)

add_subdirectory(${PROJECT_SOURCE_DIR}/tools/render-icon ${PROJECT_BINARY_DIR}/tools/render-icon)
install(TARGETS kalvox-send RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${KALVOX_ICON_THEME}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/${KALVOX_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/${KALVOX_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The help document opens in the desktop's PDF viewer through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)

if(KALVOX_BUILD_TESTS AND BUILD_TESTING)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/packaging ${PROJECT_BINARY_DIR}/tests/packaging)
endif()
