# The installed tree and the Debian package.
#
# Layout (GNU directories below the prefix):
#   bin/OrvClndr, bin/OrvClTst
#   share/orvan/OrvClndr.Hlp                    the help file; this folder also tells
#                                               an installed program from a portable copy
#   share/dbus-1/interfaces/, share/dbus-1/services/, share/applications/,
#   share/icons/hicolor/, share/metainfo/, share/man/man1/

# The test client comes from its own folder; install it once it is part of the build.
if(TARGET OrvClTst)
  install(TARGETS OrvClTst RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# Made by every install, whatever else goes there: the programs look for it.
install(DIRECTORY DESTINATION ${CMAKE_INSTALL_DATADIR}/orvan)

# The package's papers: the licence in Debian's machine-readable form and the
# changelog, compressed as Debian ships it (no name or time stamp in the gzip header).
set(ORV_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/orvan-calendar)
set(orv_changelog_gz ${CMAKE_BINARY_DIR}/debian/changelog.gz)
add_custom_command(OUTPUT ${orv_changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/debian
  COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/debian/changelog > ${orv_changelog_gz}
  DEPENDS ${CMAKE_SOURCE_DIR}/debian/changelog)
add_custom_target(orv_package_papers ALL DEPENDS ${orv_changelog_gz})
install(FILES ${CMAKE_SOURCE_DIR}/debian/copyright ${orv_changelog_gz} DESTINATION ${ORV_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvan-calendar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Orvan")
set(CPACK_PACKAGE_CONTACT "Orvan Calendar team <calendar@orvan.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop calendar and date picker with a link on the session bus")
set(CPACK_PACKAGE_DESCRIPTION "Orvan Calendar shows a month as a grid of day cells, with the holidays marked.
Other programs use it as their date picker over the session bus. The package
also holds OrvClTst, a small test client of that link.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries linked come from dpkg-shlibdeps; what is loaded at run time is named here:
# the SQLite driver of Qt SQL, the SVG image plugin the icons are drawn by, the session bus,
# and the font the message icons are drawn in. Recommended: the Wayland platform plugin
# and Qt's own translated texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6svg6, default-dbus-session-bus | dbus-session-bus")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, qt6-wayland, qt6-translations-l10n")
# Stripped as Debian strips: no symbols, and no .comment or .note sections,
# after the staging install and before the package is made.
set(CPACK_STRIP_FILES ON)
find_program(ORV_STRIP NAMES strip REQUIRED)
configure_file(${CMAKE_CURRENT_LIST_DIR}/stripsections.cmake.in ${CMAKE_BINARY_DIR}/stripsections.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_BINARY_DIR}/stripsections.cmake)
include(CPack)
