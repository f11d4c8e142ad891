# Install rules for the programs, the desktop entry and the icon, following
# the freedesktop layout under the install prefix. Included from the list
# file that defines the vesk program.
include(GNUInstallDirs)
set(_vesk_resources ${CMAKE_CURRENT_LIST_DIR})

install(TARGETS vesk vesk-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${_vesk_resources}/desktop/vesk.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_vesk_resources}/icons/vesk.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(_vesk_size 64 128)
  install(FILES ${_vesk_resources}/icons/vesk-${_vesk_size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_vesk_size}x${_vesk_size}/apps
    RENAME vesk.png)
endforeach()
# The manual's heading names the project's version; build/docs/vesk.1 is
# readable in place with man -l.
configure_file(${PROJECT_SOURCE_DIR}/docs/vesk.1.in ${PROJECT_BINARY_DIR}/docs/vesk.1 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/docs/vesk.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
