# Runs PROGRAM with the space-separated ARGUMENTS where no display is named, and expects exit status 0,
# nothing on standard error and standard output matching the regular expression EXPECTED.
separate_arguments(arguments UNIX_COMMAND "${ARGUMENTS}")
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
            ${PROGRAM} ${arguments}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status STREQUAL "0" OR NOT errors STREQUAL "" OR NOT output MATCHES "${EXPECTED}")
    message(FATAL_ERROR "zorbel ${ARGUMENTS}: exit status ${status}\n${output}${errors}")
endif()
