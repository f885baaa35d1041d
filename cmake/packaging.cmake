# `cpack` packs the Windows and macOS builds. Debian's package is made from debian/ by
# dpkg-buildpackage (scripts/package); the maintainer and the description written there for Debian
# serve the other packages too.
if(WIN32 OR APPLE)
    file(READ ${PROJECT_SOURCE_DIR}/debian/control control)
    if(NOT control MATCHES "\nMaintainer: ([^\n]+)")
        message(FATAL_ERROR "debian/control names no maintainer")
    endif()
    set(CPACK_PACKAGE_CONTACT "${CMAKE_MATCH_1}")
    if(NOT control MATCHES "\nDescription: ([^\n]+)\n(( [^\n]*\n)+)")
        message(FATAL_ERROR "debian/control has no description")
    endif()
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "(^|\n) " "\\1" CPACK_PACKAGE_DESCRIPTION "${CMAKE_MATCH_2}")
    set(CPACK_PACKAGE_NAME zorbel)
    set(CPACK_PACKAGE_VENDOR Zorbel)
    include(CPack)
endif()
