# The library's npm package, quorvel-v2gen-VERSION.tgz, and its .sha256 in
# OUT: npm pack of a folder assembled afresh in WORK from the WebAssembly
# module (MODULE), web/package/ and the JavaScript section of
# doc/library.md, which is the package's README so that the two cannot
# drift. Every file is written with one mode, whatever the umask, and npm pack
# gives every entry one time: two builds make the same bytes.
# usage: cmake -DSOURCE=DIR -DMODULE=FILE -DVERSION=X.Y.Z -DWORK=DIR -DOUT=DIR -DNPM=PATH -P cmake/QuorvelNpmPackage.cmake
cmake_minimum_required(VERSION 3.21)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

set(PROJECT_VERSION ${VERSION})
configure_file(${SOURCE}/web/package/package.json.in ${WORK}/package.json @ONLY)
file(COPY_FILE ${SOURCE}/web/package/index.d.ts ${WORK}/index.d.ts)
file(COPY_FILE ${MODULE} ${WORK}/quorvel-v2gen.mjs)
file(COPY_FILE ${SOURCE}/LICENSE ${WORK}/LICENSE)

# The README: the section from its marker to the end, one heading level up.
file(READ ${SOURCE}/doc/library.md library)
string(FIND "${library}" "\n<!-- The npm package's README.md" start)
if(start EQUAL -1)
  message(FATAL_ERROR "doc/library.md has no section marked for the npm package's README")
endif()
string(SUBSTRING "${library}" ${start} -1 section)
string(REGEX REPLACE "^\n<!--[^\n]*-->\n" "" section "${section}")
string(REGEX REPLACE "(^|\n)###" "\\1##" section "${section}")
file(WRITE ${WORK}/README.md "# quorvel-v2gen\n\n${section}")

# Whatever the folder holds, so that a file added above cannot keep the umask's mode.
file(GLOB files ${WORK}/*)
file(CHMOD ${files} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

set(tarball quorvel-v2gen-${VERSION}.tgz)
file(REMOVE ${OUT}/${tarball} ${OUT}/${tarball}.sha256)
execute_process(COMMAND ${CMAKE_COMMAND} -E env npm_config_update_notifier=false npm_config_fund=false
                        ${NPM} pack --ignore-scripts --pack-destination ${OUT}
                WORKING_DIRECTORY ${WORK} OUTPUT_QUIET ERROR_VARIABLE said RESULT_VARIABLE failed)
if(failed OR NOT EXISTS ${OUT}/${tarball})
  message(FATAL_ERROR "npm pack made no ${OUT}/${tarball}: ${said}")
endif()
file(SHA256 ${OUT}/${tarball} sum)
file(WRITE ${OUT}/${tarball}.sha256 "${sum}  ${tarball}\n")
