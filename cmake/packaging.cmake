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
# the SQLite driver of Qt SQL, the session bus, and the font the message icons are drawn in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, default-dbus-session-bus | dbus-session-bus")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
