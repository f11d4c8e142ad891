# Install rules for the programs, the desktop entry, the icon, the manual,
# the AppStream metainfo, the systemd units (with the system unit's user and
# folder) and the documentation, following
# the freedesktop and Debian layouts under the install prefix. Included from
# the list file that defines the vesk program.
include(GNUInstallDirs)
set(_vesk_resources ${CMAKE_CURRENT_LIST_DIR})

set(VESK_APPSTREAM_ID "invalid.vesk.vesk" CACHE STRING
    "AppStream component id (reverse domain name); software centres key on it")
set(VESK_PACKAGE_MAINTAINER "Vesk developers <dev@vesk.invalid>" CACHE STRING
    "Maintainer of the Debian package, as 'Name <address>'")

# The manual's heading and the package's changelog carry the build's version
# and date; string(TIMESTAMP) takes SOURCE_DATE_EPOCH when it is set, so a
# rebuild of the same source gives the same files.
string(TIMESTAMP VESK_MANUAL_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP VESK_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/docs/vesk.1.in ${PROJECT_BINARY_DIR}/docs/vesk.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/docs/vesk-sim.1.in ${PROJECT_BINARY_DIR}/docs/vesk-sim.1 @ONLY)
configure_file(${_vesk_resources}/metainfo/vesk.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/resources/${VESK_APPSTREAM_ID}.metainfo.xml @ONLY)
configure_file(${_vesk_resources}/debian/changelog.in ${PROJECT_BINARY_DIR}/resources/changelog.Debian @ONLY)

# Debian ships manuals and changelogs compressed with gzip -9n (no name, no
# time stamp); build/docs/vesk.1 stays readable in place with man -l.
find_program(VESK_GZIP gzip REQUIRED)
foreach(_vesk_file docs/vesk.1 docs/vesk-sim.1 resources/changelog.Debian)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${_vesk_file}.gz
    COMMAND ${VESK_GZIP} -9nc ${PROJECT_BINARY_DIR}/${_vesk_file} > ${PROJECT_BINARY_DIR}/${_vesk_file}.gz
    DEPENDS ${PROJECT_BINARY_DIR}/${_vesk_file} VERBATIM)
endforeach()
add_custom_target(vesk_compressed_docs ALL
  DEPENDS ${PROJECT_BINARY_DIR}/docs/vesk.1.gz ${PROJECT_BINARY_DIR}/docs/vesk-sim.1.gz
          ${PROJECT_BINARY_DIR}/resources/changelog.Debian.gz)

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
install(FILES ${PROJECT_BINARY_DIR}/resources/${VESK_APPSTREAM_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_BINARY_DIR}/docs/vesk.1.gz ${PROJECT_BINARY_DIR}/docs/vesk-sim.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# systemd looks for units under /usr/lib (not the multiarch library folder);
# below another prefix they land in its lib/ and are copied by hand.
install(FILES ${_vesk_resources}/systemd/user/vesk-logger.service DESTINATION lib/systemd/user)
install(FILES ${_vesk_resources}/systemd/system/vesk-logger.service DESTINATION lib/systemd/system)
# The system unit's user, group and log folder; the package's postinst applies them.
install(FILES ${_vesk_resources}/systemd/system/vesk-sysusers.conf DESTINATION lib/sysusers.d RENAME vesk.conf)
install(FILES ${_vesk_resources}/systemd/system/vesk-tmpfiles.conf DESTINATION lib/tmpfiles.d RENAME vesk.conf)

# The package's name, lower case, as Debian names the folder.
set(_vesk_docdir ${CMAKE_INSTALL_DATADIR}/doc/vesk)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/run-record.md
              ${_vesk_resources}/debian/copyright
              ${PROJECT_BINARY_DIR}/resources/changelog.Debian.gz
  DESTINATION ${_vesk_docdir})
