# Install rules and packages (cpack in a build directory):
# - the Windows cross build: tqmclose-<version>-win32.zip with tqmclose.dll and
#   tqhost.exe stripped, their debug information in .debug files beside them;
# - a Linux build: the Debian package tqmclose-tools with tqhost and tqdata and
#   their manual pages (cmake/man_pages.cmake installs those).
include(GNUInstallDirs)

set(CPACK_PACKAGE_VENDOR "tqmclose developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)

if(WIN32)
  tq_install_stripped(tqmclose)
  tq_install_stripped(tqhost)
  install(FILES README.md CHANGELOG.md DESTINATION .)
  install(DIRECTORY docs/ DESTINATION docs)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win32)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  install(TARGETS tqhost tqdata RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES README.md CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR})
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME tqmclose-tools)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "tqmclose developers <devel@tqmclose.invalid>")
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "tqhost runs the period-end close library's entries with a scripted or console\n operator; tqdata builds, dumps and compares client record files.")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
