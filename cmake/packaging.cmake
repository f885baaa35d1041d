# `cpack -G DEB` in a release build makes a Debian package, `cpack -G "ZIP;NSIS"` in a Windows build
# the zip and the installer. The libraries the program needs are read from the binary (by
# dpkg-shlibdeps, or by CMake for Windows) rather than listed by hand, so they follow whatever the
# build linked.
set(ZORBEL_MAINTAINER "Zorbel maintainers <zorbel@example.org>"
    CACHE STRING "Maintainer named in the packages")

set(CPACK_PACKAGE_NAME zorbel)
set(CPACK_PACKAGE_VENDOR Zorbel)
set(CPACK_PACKAGE_CONTACT "${ZORBEL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tile-clearing puzzle with three levels")
# Debian's tools read the description's lines as they stand, and want none longer than 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "A board of 20 x 12 coloured tiles: a click removes a connected group
of one colour and scores the square of its size. Three levels deal
four, five or six colours; the five best results of each are kept.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds its window system plugins at run time, so the binary alone does not name them: the X11
# one is needed, the Wayland one lets the game run natively on a Wayland desktop.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-liberation2")
# Debian keeps games in /usr/games and ships programs stripped as its own packages are; both are
# done to the staged files, so that an install from the build tree keeps the usual layout.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_layout.cmake)

if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/windows_installer.cmake)
endif()

include(CPack)
