# What the documents promise of themselves, one CHECK a run:
#   versions     every release file that README.md, README.ja.md, doc/ and the
#                zips' READMEs name is one that the build of VERSION makes, a
#                release tag they name is VERSION's, find_package asks for its
#                MAJOR.MINOR, and the page's and the benchmark's package.json
#                carry VERSION
#   readme-ja    README.ja.md breaks no line between two Japanese characters
#                (a Markdown renderer shows each such break as a space)
#   zip-readmes  the Windows zip's README.txt and README.ja.txt, as the build
#                makes them, and the library zips' READMEs (windows/), fit
#                Notepad's 80 columns, and the Japanese ones start no line
#                with a closing mark, end none with an opening one, and
#                leave no one or two characters of a sentence alone on a
#                line
#   manual-page  both manual pages, set by groff at every width from 58 to
#                120 columns, keep each quoted literal on one line with its
#                spaces as they are, and fit every line, the examples' too, in
#                the terminal that man sets them for (two columns more); the
#                Japanese one leaves no opening mark at a line's end, no
#                closing mark at a line's start, and a space before every
#                Latin name (skipped, with the reason, without groff)
#   screenshots  the READMEs' pictures of the page were made by
#                doc/screenshots.mjs from the page's sources as they are
# usage: cmake -DCHECK=... -DSOURCE=DIR -DVERSION=X.Y.Z -DWORK=DIR [-DGROFF=PATH] -P tests/documents.cmake
cmake_minimum_required(VERSION 3.21)
include(${SOURCE}/cmake/QuorvelReleaseNames.cmake)
include(${SOURCE}/cmake/QuorvelZipReadme.cmake)

string(ASCII 128 c80)
string(ASCII 129 c81)
string(ASCII 131 c83)
string(ASCII 191 cBF)
string(ASCII 192 cC0)
string(ASCII 227 cE3)
string(ASCII 228 cE4)
string(ASCII 233 cE9)
string(ASCII 255 cFF)
# A kana or a kanji, in UTF-8; punctuation and full-width marks are not.
set(japanese_letter "(${cE3}[${c81}-${c83}]|[${cE4}-${cE9}][${c80}-${cBF}])[${c80}-${cBF}]")

set(failures "")
string(ASCII 1 semicolon_byte)
string(ASCII 2 bracket_byte)
string(ASCII 3 closing_bracket_byte)
macro(quorvel_fail text)
  # A line read by quorvel_read_lines holds ";", "[" and "]" as the bytes
  # 1 to 3; shown as they are.
  set(shown "${text}")
  string(REPLACE "${semicolon_byte}" ";" shown "${shown}")
  string(REPLACE "${bracket_byte}" "[" shown "${shown}")
  string(REPLACE "${closing_bracket_byte}" "]" shown "${shown}")
  message("${shown}")
  list(APPEND failures "${text}")
endmacro()

# A fault where a line (its indent and trailing spaces aside) starts with a
# closing mark or ends with an opening one.
function(quorvel_check_marks line where)
  string(REGEX REPLACE "^ +" "" start "${line}")
  foreach(mark IN LISTS QUORVEL_NO_LINE_START)
    string(FIND "${start}" "${mark}" at)
    if(at EQUAL 0)
      quorvel_fail("${where}: a line starts with a closing mark: ${line}")
    endif()
  endforeach()
  string(REGEX REPLACE " +$" "" end "${line}")
  foreach(mark IN LISTS QUORVEL_NO_LINE_END)
    if(end MATCHES "${mark}$")
      quorvel_fail("${where}: a line ends with an opening mark: ${line}")
    endif()
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# A fault for each of found that is not expected, saying why.
function(quorvel_expect_each document found expected why)
  foreach(item IN LISTS found)
    if(NOT item STREQUAL expected)
      quorvel_fail("${document}: ${item}; ${why}")
    endif()
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

if(CHECK STREQUAL "versions")
  quorvel_release_names(${VERSION} released)
  string(REGEX MATCH "^[0-9]+\\.[0-9]+" minor "${VERSION}")
  file(GLOB documents RELATIVE ${SOURCE} ${SOURCE}/README.md ${SOURCE}/README.ja.md ${SOURCE}/doc/*.md
       ${SOURCE}/doc/*.in ${SOURCE}/windows/*.txt)
  # The zips' READMEs as the build makes them, from the parts of the READMEs.
  quorvel_zip_readme(${SOURCE}/README.md ${WORK}/README.txt)
  quorvel_zip_readme(${SOURCE}/README.ja.md ${WORK}/README.ja.txt JAPANESE)
  foreach(document IN LISTS documents ITEMS ${WORK}/README.txt ${WORK}/README.ja.txt)
    get_filename_component(path ${document} ABSOLUTE BASE_DIR ${SOURCE})
    file(READ ${path} text)
    # What the build puts in for this, and the placeholders that a reader
    # reads as the version.
    string(REPLACE "@PROJECT_VERSION@" "${VERSION}" text "${text}")
    string(REGEX MATCHALL "(libquorvel-v2gen0|quorvel-v2gen-dev|quorvel-v2gen)[-_][^-_ `|()]+[-_][A-Za-z0-9_.-]*\\.(zip|deb|tar\\.gz)"
           named "${text}")
    # The npm package's tarball and the source archive: a version and nothing after it.
    string(REGEX MATCHALL "quorvel-v2gen-[^-_ `|()/]+\\.(tgz|tar\\.gz)" packages "${text}")
    list(APPEND named ${packages})
    # A release's tag, and the version that find_package asks for: any
    # 0.8.x satisfies 0.8 (SameMinorVersion).
    string(REGEX MATCHALL "GIT_TAG v[0-9.]+[0-9]" tags "${text}")
    quorvel_expect_each(${document} "${tags}" "GIT_TAG v${VERSION}" "this is ${VERSION}")
    string(REGEX MATCHALL "find_package\\(quorvel-v2gen [0-9.]+" wanted "${text}")
    quorvel_expect_each(${document} "${wanted}" "find_package(quorvel-v2gen ${minor}"
                        "the package of ${VERSION} answers ${minor}")
    foreach(name IN LISTS named)
      string(REGEX MATCH "^(libquorvel-v2gen0|quorvel-v2gen-dev|quorvel-v2gen)([-_])([^-_]+)([-_].*|\\.tgz|\\.tar\\.gz)$" parts "${name}")
      set(version "${CMAKE_MATCH_3}")
      set(made "${CMAKE_MATCH_1}${CMAKE_MATCH_2}${VERSION}${CMAKE_MATCH_4}")
      if(version MATCHES "^[0-9]" AND NOT version STREQUAL VERSION)
        quorvel_fail("${document}: names ${name}, of version ${version}; this is ${VERSION}")
      elseif(NOT version MATCHES "^(VERSION|バージョン|\\*|[0-9.]+)$")
        quorvel_fail("${document}: names ${name}, whose version ${version} is no placeholder a reader knows")
      elseif(NOT made IN_LIST released)
        quorvel_fail("${document}: names ${name}, but the build of ${VERSION} makes no ${made}")
      endif()
    endforeach()
  endforeach()
  foreach(package web/package.json web/package-lock.json bench/package.json bench/package-lock.json)
    file(READ ${SOURCE}/${package} json)
    string(JSON version GET "${json}" version)
    if(NOT version STREQUAL VERSION)
      quorvel_fail("${package}: version ${version}; this is ${VERSION}")
    endif()
  endforeach()

elseif(CHECK STREQUAL "readme-ja")
  quorvel_read_lines(${SOURCE}/README.ja.md lines)
  set(previous "")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    # Code keeps its lines, and a table row is one line anyway.
    set(prose TRUE)
    if(line MATCHES "^    " OR line MATCHES "^\\|" OR line MATCHES "^```")
      set(prose FALSE)
    endif()
    if(prose AND previous MATCHES "[${c80}-${cBF}]$" AND line MATCHES "^ *[${cC0}-${cFF}]")
      quorvel_fail("README.ja.md:${number}: the line before breaks between two Japanese characters")
    endif()
    set(previous "")
    if(prose)
      set(previous "${line}")
    endif()
  endforeach()

elseif(CHECK STREQUAL "zip-readmes")
  quorvel_zip_readme(${SOURCE}/README.md ${WORK}/README.txt)
  quorvel_zip_readme(${SOURCE}/README.ja.md ${WORK}/README.ja.txt JAPANESE)
  # The library's zips carry READMEs written as plain text, read in Notepad
  # just the same.
  foreach(readme README-library.txt README-library.ja.txt)
    configure_file(${SOURCE}/windows/${readme} ${WORK}/${readme} @ONLY)
  endforeach()
  foreach(readme README.txt README.ja.txt README-library.txt README-library.ja.txt)
    quorvel_read_lines(${WORK}/${readme} lines)
    set(number 0)
    set(previous_width 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      quorvel_text_width("${line}" width)
      if(width GREATER 80)
        quorvel_fail("${readme}:${number}: ${width} columns: ${line}")
      endif()
      quorvel_check_marks("${line}" "${readme}:${number}")
      # A sentence wrapped so that its last kana or two stand alone, such as
      # 「…してくださ」 over 「い」, reads as a typesetting slip; a short
      # line under a short one (a table's heading cell) was not wrapped.
      if(line MATCHES "^ *${japanese_letter}(${japanese_letter})?[、。）」]*$" AND previous_width GREATER 70)
        quorvel_fail("${readme}:${number}: one or two characters left alone on a line: ${line}")
      endif()
      set(previous_width ${width})
    endforeach()
  endforeach()

elseif(CHECK STREQUAL "manual-page")
  if(NOT GROFF)
    message("skipped: no groff to set the manual page with")
    return()
  endif()
  foreach(page quorvel-v2gen.1 quorvel-v2gen.ja.1)
    configure_file(${SOURCE}/doc/${page}.in ${WORK}/${page} @ONLY)
    foreach(columns RANGE 58 120)
      # -c -b -o -u: plain text, no overstriking.
      execute_process(COMMAND ${GROFF} -k -Tutf8 -mandoc -rLL=${columns}n -P-cbou ${WORK}/${page}
                      OUTPUT_FILE ${WORK}/page.txt ERROR_VARIABLE complaints RESULT_VARIABLE status)
      if(NOT status EQUAL 0 OR NOT complaints STREQUAL "")
        quorvel_fail("${page} at ${columns} columns, groff: ${status}: ${complaints}")
      endif()
      # man sets a page two columns narrower than the terminal (man-db's
      # MANWIDTH=60 is groff's LL=58n); a line past the terminal's edge, as
      # an example in no-fill can be, is wrapped by the terminal mid-word.
      math(EXPR terminal "${columns} + 2")
      quorvel_read_lines(${WORK}/page.txt lines)
      foreach(line IN LISTS lines)
        set(where "${page} at ${columns} columns")
        quorvel_text_width("${line}" width)
        if(width GREATER terminal)
          quorvel_fail("${where}, a line of ${width} columns runs past a terminal of ${terminal}: ${line}")
        endif()
        # A literal such as "quorvel-v2gen: " that a reader copies: broken at
        # its inner space, it leaves a lone quotation mark at a line's end
        # or start; stretched by adjusting, it shows a space it does not have.
        string(REGEX REPLACE "[^\"]" "" quotes "${line}")
        string(LENGTH "${quotes}" quote_count)
        math(EXPR odd "${quote_count} % 2")
        if(odd)
          quorvel_fail("${where}, a quoted literal is broken across lines: ${line}")
        endif()
        string(REGEX MATCHALL "\"[^\"]*\"" literals "${line}")
        foreach(literal IN LISTS literals)
          if(literal MATCHES "  ")
            quorvel_fail("${where}, a quoted literal is stretched: ${literal}")
          endif()
        endforeach()
        if(page MATCHES "[.]ja[.]")
          quorvel_check_marks("${line}" "${where}")
          if(line MATCHES "${japanese_letter}[A-Za-z]" OR line MATCHES "[A-Za-z0-9]${japanese_letter}")
            quorvel_fail("${where}, no space between Japanese and a Latin name: ${line}")
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()

elseif(CHECK STREQUAL "screenshots")
  # doc/screenshots.mjs records the page's sources that it made the pictures
  # from, and the pictures: any of them changed since is a stale picture.
  file(STRINGS ${SOURCE}/doc/screenshots.sha256 records)
  set(pictures "")
  foreach(record IN LISTS records)
    if(NOT record MATCHES "^([0-9a-f]+)  (.+)$")
      quorvel_fail("doc/screenshots.sha256: not a checksum and a file: ${record}")
      continue()
    endif()
    set(name ${CMAKE_MATCH_2})
    set(recorded ${CMAKE_MATCH_1})
    if(NOT EXISTS ${SOURCE}/${name})
      quorvel_fail("${name}, from which the pictures of the page were made, is gone: make them again (doc/developing.md)")
      continue()
    endif()
    file(SHA256 ${SOURCE}/${name} now)
    if(NOT now STREQUAL recorded)
      quorvel_fail("${name} has changed since the pictures of the page were made: make them again (doc/developing.md)")
    endif()
    if(name MATCHES "[.]png$")
      list(APPEND pictures ${name})
    endif()
  endforeach()
  # Every picture of the page that a README shows is one of them.
  foreach(document README.md README.ja.md)
    file(STRINGS ${SOURCE}/${document} shown REGEX "doc/web-page[^)]*[.]png")
    foreach(line IN LISTS shown)
      string(REGEX MATCH "doc/web-page[^)]*[.]png" picture "${line}")
      if(NOT picture IN_LIST pictures)
        quorvel_fail("${document} shows ${picture}, which doc/screenshots.mjs did not make")
      endif()
    endforeach()
  endforeach()

else()
  message(FATAL_ERROR "CHECK is versions, readme-ja, zip-readmes, manual-page or screenshots, not '${CHECK}'")
endif()

list(LENGTH failures count)
if(count GREATER 0)
  message(FATAL_ERROR "${count} faults in the documents")
endif()
message("${CHECK}: no fault in the documents")
