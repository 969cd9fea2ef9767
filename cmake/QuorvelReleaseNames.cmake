# The names of the files that a release is made of, as CPack makes them in
# each build tree (each also with a .sha256 beside it): the source archive,
# the page's zip, the library's npm package, the Windows zips, the Linux
# tarballs and .debs of each architecture. The
# documents that name a release file are checked against these
# (tests/documents.cmake), and .ci/run checks these against what the builds
# made, so that neither can leave the other behind.
function(quorvel_release_names version out)
  set(names quorvel-v2gen-${version}.tar.gz quorvel-v2gen-${version}-web.zip quorvel-v2gen-${version}.tgz quorvel-v2gen-${version}-win32.zip
            quorvel-v2gen-${version}-win32-dev.zip quorvel-v2gen-${version}-win64-dev.zip)
  foreach(arch amd64 arm64 armhf)
    foreach(package quorvel-v2gen quorvel-v2gen-dev libquorvel-v2gen0)
      list(APPEND names ${package}_${version}_${arch}.deb)
    endforeach()
  endforeach()
  foreach(processor x86_64 aarch64 armv7l)
    list(APPEND names quorvel-v2gen-${version}-Linux-${processor}.tar.gz)
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# cmake -DVERSION=0.9.0 -P cmake/QuorvelReleaseNames.cmake prints them, one a line.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  quorvel_release_names(${VERSION} names)
  foreach(name IN LISTS names)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${name}")
  endforeach()
endif()
