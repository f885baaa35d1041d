# Runs PROGRAM (through EMULATOR, where one is named) with the space-separated ARGUMENTS where no
# display is named but those of the space-separated NAME=VALUE settings in ENVIRONMENT, and expects
# exit status STATUS, standard output matching the regular expression OUTPUT and standard error
# matching ERRORS; an empty OUTPUT or ERRORS asks for nothing at all on that stream.
separate_arguments(arguments UNIX_COMMAND "${ARGUMENTS}")
separate_arguments(environment UNIX_COMMAND "${ENVIRONMENT}")
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
            --unset=XDG_SESSION_TYPE ${environment} ${EMULATOR} ${PROGRAM} ${arguments}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
# A Windows program ends its lines with a carriage return before the line feed.
string(REPLACE "\r\n" "\n" output "${output}")
string(REPLACE "\r\n" "\n" errors "${errors}")
function(matches text expected result)
    if(expected STREQUAL "")
        string(COMPARE EQUAL "${text}" "" ok)
    elseif(text MATCHES "${expected}")
        set(ok TRUE)
    else()
        set(ok FALSE)
    endif()
    set(${result} ${ok} PARENT_SCOPE)
endfunction()
matches("${output}" "${OUTPUT}" output_ok)
matches("${errors}" "${ERRORS}" errors_ok)
if(NOT status STREQUAL "${STATUS}" OR NOT output_ok OR NOT errors_ok)
    message(FATAL_ERROR "zorbel ${ARGUMENTS}: exit status ${status}, expected ${STATUS}\n"
                        "standard output:\n${output}\nstandard error:\n${errors}")
endif()
