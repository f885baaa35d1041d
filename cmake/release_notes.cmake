# The newest entry of NEWS also makes the software centre's release notes, so that the two never
# differ. An entry is a line "Zorbel VERSION, YYYY-MM-DD" followed by items that begin with "  - "
# and go on in lines indented by four spaces. Sets ZORBEL_RELEASE_DATE and ZORBEL_RELEASE_NOTES (the
# items as <li> elements) and stops the configuration when the entry is not for this version.
file(STRINGS ${PROJECT_SOURCE_DIR}/NEWS news_lines ENCODING UTF-8)
list(POP_FRONT news_lines heading)
if(NOT heading MATCHES "^Zorbel ([0-9.]+), ([0-9]+-[0-9]+-[0-9]+)$")
    message(FATAL_ERROR "NEWS does not begin with a line \"Zorbel VERSION, YYYY-MM-DD\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "The newest entry of NEWS is for ${CMAKE_MATCH_1}, not ${PROJECT_VERSION}")
endif()
set(ZORBEL_RELEASE_DATE ${CMAKE_MATCH_2})

set(items "")
foreach(line IN LISTS news_lines)
    if(line MATCHES "^  - (.*)$")
        list(APPEND items "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^    (.*)$" AND items)
        list(POP_BACK items item)
        list(APPEND items "${item} ${CMAKE_MATCH_1}")
    else()
        break()
    endif()
endforeach()

set(ZORBEL_RELEASE_NOTES "")
foreach(item IN LISTS items)
    string(REPLACE "&" "&amp;" item "${item}")
    string(REPLACE "<" "&lt;" item "${item}")
    string(REPLACE ">" "&gt;" item "${item}")
    string(APPEND ZORBEL_RELEASE_NOTES "          <li>${item}</li>\n")
endforeach()
