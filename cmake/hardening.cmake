# A release build on Debian is built with the distribution's flags as dpkg-buildflags gives them, as
# debian/rules builds the package: Debian's optimisation and debugging information, and all of its
# hardening (fortified functions, stack protector, read-only relocations bound at start, position
# independent executable). They stand in for CMake's own flags of the build type.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT WIN32 AND NOT APPLE)
    find_program(ZORBEL_DPKG_BUILDFLAGS dpkg-buildflags)
    if(ZORBEL_DPKG_BUILDFLAGS)
        foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
            execute_process(
                COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                        ${ZORBEL_DPKG_BUILDFLAGS} --get ${kind}
                WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE ${kind} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
        set(CMAKE_CXX_FLAGS_RELEASE "${CPPFLAGS} ${CXXFLAGS}")
        set(CMAKE_EXE_LINKER_FLAGS_RELEASE "${LDFLAGS}")
    endif()
endif()
