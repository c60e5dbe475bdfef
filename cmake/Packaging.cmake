# [SECTION] Install: `cmake --install build --prefix P`
# P/bin/shardshot finds its assets as ../share/shardshot, so an install that is moved or
# unpacked elsewhere still runs. Text is drawn with DejaVu Sans from the system's fonts.
include(GNUInstallDirs)
set(SHARDSHOT_DATA_DIR ${CMAKE_INSTALL_DATADIR}/shardshot)
set(SHARDSHOT_APP_ID org.shardshot.Shardshot)

install(TARGETS shardshot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
configure_file(${PROJECT_SOURCE_DIR}/cmake/InstallAssets.cmake.in ${PROJECT_BINARY_DIR}/packaging/InstallAssets.cmake @ONLY)
install(SCRIPT ${PROJECT_BINARY_DIR}/packaging/InstallAssets.cmake)

# The desktop's menu entry, its icon at every size, the software centre's description.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${SHARDSHOT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${SHARDSHOT_ICON_DIR}/${size}x${size}/shardshot.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${SHARDSHOT_ICON_DIR}/shardshot.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
string(TIMESTAMP SHARDSHOT_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${SHARDSHOT_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/${SHARDSHOT_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${SHARDSHOT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page shardshot(6), written from the program's --help (compressed, as Debian keeps them).
set(_man ${PROJECT_BINARY_DIR}/packaging/shardshot.6)
add_custom_command(OUTPUT ${_man} ${_man}.gz
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:shardshot> -DOUT=${_man} -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
  DEPENDS shardshot ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
  COMMENT "Writing the manual page shardshot(6)"
  VERBATIM)
add_custom_target(manpage ALL DEPENDS ${_man}.gz)
install(FILES ${_man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# [SECTION] Package: `cpack --config build/CPackConfig.cmake -G DEB`
# Debian package dependencies come from the libraries the program links (dpkg-shlibdeps),
# plus the font, which is read at run time.
set(CPACK_PACKAGE_NAME shardshot)
set(CPACK_PACKAGE_VENDOR "Shardshot developers")
set(CPACK_PACKAGE_CONTACT "Shardshot developers <games@shardshot.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person shooting game with a zoomable sniper scope")
set(CPACK_PACKAGE_DESCRIPTION "Break bottles, score archery rings, hit moving targets, creatures and aircraft, and
never hit the bystander: eight modes and fifty levels. Plays in a window, and runs headless
for scripted runs and bots.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
