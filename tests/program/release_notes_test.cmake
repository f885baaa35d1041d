# The release notes take each item of NEWS's newest entry whole, over its indented lines, whatever
# it holds: semicolons, brackets, the XML's own characters and a " - " within a line. Writes a NEWS
# file into FOLDER and reads it with the project's cmake/release_notes.cmake from SOURCE_DIR.
include(${SOURCE_DIR}/cmake/release_notes.cmake)
file(WRITE ${FOLDER}/NEWS [[
Zorbel 3.0, 2026-12-16
  - One; two; three.
  - Keys [F1 and <F2> & more - on one line;
    going on; here
    and here.
  - The last; item.

Zorbel 2.0, 2025-01-01
  - Older.
]])
zorbel_release_notes(${FOLDER}/NEWS 3.0 date notes)
set(expected [[
          <li>One; two; three.</li>
          <li>Keys [F1 and &lt;F2&gt; &amp; more - on one line; going on; here and here.</li>
          <li>The last; item.</li>
]])
if(NOT date STREQUAL "2026-12-16" OR NOT notes STREQUAL expected)
    message(FATAL_ERROR "release notes of ${date}:\n${notes}\nexpected those of 2026-12-16:\n${expected}")
endif()
