# The Debian package: cpack -G DEB (scripts/package.sh) gives
# vesk_<version>-1_<arch>.deb from the install rules. Its dependencies are
# read off the programs' shared libraries by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vesk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "data logger for a Keithley SourceMeter 2400 on a serial line")
# CPack puts the summary first and indents these lines; an empty line
# separates paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Vesk resets the instrument, samples it once per interval with a fixed SCPI
sequence (a 4-wire resistance measurement with a 1 mA current source),
appends one line per sample to a text log and shows the latest reading
above a live chart of the last 100 samples. A JSON record beside each log
tells when, on which device and with which settings it was taken.

Without a window it runs over SSH or as a systemd service (units for a
user and for the system are included, not enabled). The package also
holds vesk-sim, a simulated instrument on a pseudo-terminal, so that a
full run can be seen without hardware (vesk --simulate).")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VESK_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries cannot tell: the window needs a Qt platform plugin, and
# the chart was laid out for metric-compatible Liberation faces. A run
# without a window needs neither.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-qpa-plugins, fonts-liberation")
# The files' modes as Debian wants them (0644, 0755), whatever the umask.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Makes the system unit's user and group vesk and its log folder.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/resources/debian/postinst)
include(CPack)
