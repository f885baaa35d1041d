# A release build on Debian takes the distribution's hardening flags from dpkg-buildflags, all of
# them (fortified functions, stack protector, read-only relocations bound at start, position
# independent executable), as Debian's own packages are built. The debugging information is left
# out: the package ships a stripped program and no debug package.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT WIN32 AND NOT APPLE)
    find_program(ZORBEL_DPKG_BUILDFLAGS dpkg-buildflags)
    if(ZORBEL_DPKG_BUILDFLAGS)
        foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
            execute_process(
                COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                        ${ZORBEL_DPKG_BUILDFLAGS} --get ${kind}
                WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
            separate_arguments(flags UNIX_COMMAND "${flags}")
            # The release build's own -O3 stays in force; -g would only be stripped again.
            list(REMOVE_ITEM flags -g -O2)
            if(kind STREQUAL "LDFLAGS")
                add_link_options(${flags})
            else()
                add_compile_options(${flags})
            endif()
        endforeach()
    endif()
endif()
