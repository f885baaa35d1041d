# The newest entry of NEWS also makes the software centre's release notes, so that the two never
# differ. An entry is a line "Zorbel VERSION, YYYY-MM-DD" followed by items that begin with "  - "
# and go on in lines indented by four spaces. Sets DATE and NOTES (the items as <li> elements) in the
# caller and stops the configuration when the entry is not for VERSION. The text is taken whole with
# regular expressions, never as a CMake list, which would split it at each semicolon. A change to
# the file configures the build again, so that what is made from it follows.
function(zorbel_release_notes news version date notes)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${news})
    file(READ ${news} text)
    if(NOT "${text}\n" MATCHES "^Zorbel ([0-9.]+), ([0-9]+-[0-9]+-[0-9]+)\n((  - [^\n]*\n(    [^\n]*\n)*)+)")
        message(FATAL_ERROR "NEWS does not begin with a line \"Zorbel VERSION, YYYY-MM-DD\" and its items")
    endif()
    if(NOT CMAKE_MATCH_1 STREQUAL version)
        message(FATAL_ERROR "The newest entry of NEWS is for ${CMAKE_MATCH_1}, not ${version}")
    endif()
    set(${date} ${CMAKE_MATCH_2} PARENT_SCOPE)
    # "  - " opens an item only at the start of a line; within one, it is text.
    string(REGEX REPLACE "^  - (.*)\n$" "\\1" items "${CMAKE_MATCH_3}")
    string(REPLACE "\n    " " " items "${items}")
    string(REPLACE "&" "&amp;" items "${items}")
    string(REPLACE "<" "&lt;" items "${items}")
    string(REPLACE ">" "&gt;" items "${items}")
    string(REPLACE "\n  - " "</li>\n          <li>" items "${items}")
    set(${notes} "          <li>${items}</li>\n" PARENT_SCOPE)
endfunction()
